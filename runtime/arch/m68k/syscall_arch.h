// m68k: trap #0, with the number in d0, arguments in d1 to d4, the result in
// d0, a negative errno value on failure. The kernel saves d1 to d5 and a0 to
// a2 on entry and reloads them on the way out, its C code preserves d6, d7
// and a3 to a6, and rte gives back the condition codes: only d0 changes.
// The result comes back in the number's register, not the first argument's,
// so the shared register convention does not fit.
#pragma once

namespace sys {

inline long call0(long number)
{
    register long d0 asm("d0") = number;
    asm volatile("trap #0" : "+r"(d0) : : "memory");
    return d0;
}

inline long call2(long number, long a, long b)
{
    register long d0 asm("d0") = number;
    register long d1 asm("d1") = a;
    register long d2 asm("d2") = b;
    asm volatile("trap #0" : "+r"(d0) : "r"(d1), "r"(d2) : "memory");
    return d0;
}

inline long call3(long number, long a, long b, long c)
{
    register long d0 asm("d0") = number;
    register long d1 asm("d1") = a;
    register long d2 asm("d2") = b;
    register long d3 asm("d3") = c;
    asm volatile("trap #0" : "+r"(d0) : "r"(d1), "r"(d2), "r"(d3) : "memory");
    return d0;
}

inline long call4(long number, long a, long b, long c, long d)
{
    register long d0 asm("d0") = number;
    register long d1 asm("d1") = a;
    register long d2 asm("d2") = b;
    register long d3 asm("d3") = c;
    register long d4 asm("d4") = d;
    asm volatile("trap #0" : "+r"(d0) : "r"(d1), "r"(d2), "r"(d3), "r"(d4) : "memory");
    return d0;
}

// The kernel's own sigaction, as rt_sigaction reads it: 64 signals in two
// 32-bit words of mask, after a restorer. (The one in <asm/signal.h> is the
// old sigaction call's, with the mask second.) It zeroes itself member by
// member: at -Os GCC clears a block of this size by calling memset, which a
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
