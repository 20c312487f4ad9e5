// 32-bit ARM, EABI: the number in r7, arguments in r0 to r3, the result in
// r0, a negative errno value on failure. The kernel preserves every other
// register and the flags.
//
// In Thumb code r7 is also the frame pointer, so GCC gives it to a register
// variable only in a function that keeps no frame pointer; arch.cmake asks
// for none. Where one is needed all the same (alloca, say), GCC stops with
// an error rather than build wrong code.
#pragma once

namespace sys {

inline long call0(long number)
{
    register long r7 asm("r7") = number;
    register long r0 asm("r0");
    asm volatile("svc #0" : "=r"(r0) : "r"(r7) : "memory");
    return r0;
}

inline long call2(long number, long a, long b)
{
    register long r7 asm("r7") = number;
    register long r0 asm("r0") = a;
    register long r1 asm("r1") = b;
    asm volatile("svc #0" : "+r"(r0) : "r"(r7), "r"(r1) : "memory");
    return r0;
}

inline long call3(long number, long a, long b, long c)
{
    register long r7 asm("r7") = number;
    register long r0 asm("r0") = a;
    register long r1 asm("r1") = b;
    register long r2 asm("r2") = c;
    asm volatile("svc #0" : "+r"(r0) : "r"(r7), "r"(r1), "r"(r2) : "memory");
    return r0;
}

inline long call4(long number, long a, long b, long c, long d)
{
    register long r7 asm("r7") = number;
    register long r0 asm("r0") = a;
    register long r1 asm("r1") = b;
    register long r2 asm("r2") = c;
    register long r3 asm("r3") = d;
    asm volatile("svc #0" : "+r"(r0) : "r"(r7), "r"(r1), "r"(r2), "r"(r3) : "memory");
    return r0;
}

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
