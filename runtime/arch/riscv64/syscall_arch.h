// RISC-V 64: ecall with the number in a7, arguments in a0 to a3, the result
// in a0, a negative errno value on failure. The kernel preserves every other
// register.
#pragma once

#define SYSCALL_INSTRUCTION "ecall"
#define SYSCALL_NUMBER "a7"
#define SYSCALL_ARGUMENT0 "a0"
#define SYSCALL_ARGUMENT1 "a1"
#define SYSCALL_ARGUMENT2 "a2"
#define SYSCALL_ARGUMENT3 "a3"
#include "runtime/register_syscall.h"

namespace sys {

// The kernel's own sigaction: no restorer on this processor, and 64 signals
// in one word of mask.
struct kernel_sigaction {
    void (*handler)(int);
    unsigned long flags;
    unsigned long mask[1];
};

} // namespace sys
