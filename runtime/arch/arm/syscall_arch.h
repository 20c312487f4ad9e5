// 32-bit ARM, EABI: the number in r7, arguments in r0 to r3, the result in
// r0, a negative errno value on failure. The kernel preserves every other
// register and the flags.
//
// In Thumb code r7 is also the frame pointer, so GCC gives it to a register
// variable only in a function that keeps no frame pointer; arch.cmake asks
// for none. Where one is needed all the same (alloca, say), GCC stops with
// an error rather than build wrong code.
#pragma once

#define SYSCALL_INSTRUCTION "svc #0"
#define SYSCALL_NUMBER "r7"
#define SYSCALL_ARGUMENT0 "r0"
#define SYSCALL_ARGUMENT1 "r1"
#define SYSCALL_ARGUMENT2 "r2"
#define SYSCALL_ARGUMENT3 "r3"
#include "runtime/register_syscall.h"

namespace sys {

// The kernel's own sigaction: after a restorer, 64 signals in a mask of two
// 32-bit words. It zeroes itself member by member: at -Os GCC clears a block
// of more than a few words on this processor by calling memset, which a
// program without a C library does not have.
struct kernel_sigaction {
    kernel_sigaction() : handler(nullptr), flags(0), restorer(nullptr)
    {
        mask[0] = 0;
        mask[1] = 0;
    }

    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    unsigned long mask[2];
};

} // namespace sys
