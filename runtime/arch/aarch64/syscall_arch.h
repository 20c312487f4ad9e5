// AArch64: the number in x8, arguments in x0 to x3, the result in x0, a
// negative errno value on failure. The kernel preserves every other register.
#pragma once

#define SYSCALL_INSTRUCTION "svc #0"
#define SYSCALL_NUMBER "x8"
#define SYSCALL_ARGUMENT0 "x0"
#define SYSCALL_ARGUMENT1 "x1"
#define SYSCALL_ARGUMENT2 "x2"
#define SYSCALL_ARGUMENT3 "x3"
#include "runtime/register_syscall.h"

namespace sys {

// The kernel's own sigaction: 64 signals in one word of mask, after a
// restorer.
struct kernel_sigaction {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    unsigned long mask[1];
};

} // namespace sys
