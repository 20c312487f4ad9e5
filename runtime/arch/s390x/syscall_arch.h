// s390x: svc 0 with the number in r1, arguments in r2 to r5, the result in
// r2, a negative errno value on failure. The number goes in r1 rather than in
// the instruction, whose 8 bits cannot hold every number (ppoll is 302). The
// kernel gives back every other register, and the condition code with the
// rest of the saved PSW.
#pragma once

#define SYSCALL_INSTRUCTION "svc 0"
#define SYSCALL_NUMBER "r1"
#define SYSCALL_ARGUMENT0 "r2"
#define SYSCALL_ARGUMENT1 "r3"
#define SYSCALL_ARGUMENT2 "r4"
#define SYSCALL_ARGUMENT3 "r5"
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
