// SuperH (SH-3 and SH-4): trapa, with the number in r3, arguments in r4 to r7,
// the result in r0, a negative errno value on failure. The kernel saves every
// general register, pr, gbr, mach, macl and sr on entry and reloads them on the
// way out: only r0 changes. The result comes back in a register that carries
// no argument, so the shared register convention does not fit.
//
// Any trap from 0x10 to 0x1f is a system call on the SH-3 and SH-4, and 0x1f
// on every SH model since the SH-2's range was joined to theirs; the low bits
// were once meant to carry the argument count, which the kernel has never
// read. An SH-4 silicon bug wants four cycles after trapa that touch neither
// cache nor TLB: five register-only instructions follow it.
#pragma once

namespace sys {

#define SYS_SH_CALL "trapa #0x1f\n\tor r0, r0\n\tor r0, r0\n\tor r0, r0\n\tor r0, r0\n\tor r0, r0"

inline long call0(long number)
{
    register long r3 asm("r3") = number;
    register long r0 asm("r0");
    asm volatile(SYS_SH_CALL : "=r"(r0) : "r"(r3) : "memory");
    return r0;
}

inline long call2(long number, long a, long b)
{
    register long r3 asm("r3") = number;
    register long r4 asm("r4") = a;
    register long r5 asm("r5") = b;
    register long r0 asm("r0");
    asm volatile(SYS_SH_CALL : "=r"(r0) : "r"(r3), "r"(r4), "r"(r5) : "memory");
    return r0;
}

inline long call3(long number, long a, long b, long c)
{
    register long r3 asm("r3") = number;
    register long r4 asm("r4") = a;
    register long r5 asm("r5") = b;
    register long r6 asm("r6") = c;
    register long r0 asm("r0");
    asm volatile(SYS_SH_CALL : "=r"(r0) : "r"(r3), "r"(r4), "r"(r5), "r"(r6) : "memory");
    return r0;
}

inline long call4(long number, long a, long b, long c, long d)
{
    register long r3 asm("r3") = number;
    register long r4 asm("r4") = a;
    register long r5 asm("r5") = b;
    register long r6 asm("r6") = c;
    register long r7 asm("r7") = d;
    register long r0 asm("r0");
    asm volatile(SYS_SH_CALL : "=r"(r0) : "r"(r3), "r"(r4), "r"(r5), "r"(r6), "r"(r7) : "memory");
    return r0;
}

#undef SYS_SH_CALL

// The kernel's own sigaction: after a restorer, 64 signals in two 32-bit
// words of mask.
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
