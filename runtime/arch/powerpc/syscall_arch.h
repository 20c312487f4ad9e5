// PowerPC, 32-bit and 64-bit alike (the 64-bit folder takes this header as it
// is): the number in r0, arguments in r3 to r6, the result in r3.
// The kernel reports failure not by the value but by setting the summary
// overflow bit of cr0, with a positive errno in r3; each call turns that into
// the negative value shared code expects. On the way back the kernel may
// overwrite r0, r4 to r12, ctr, xer and cr0; everything else it preserves.
#pragma once

namespace sys {

// The system-call instruction, then r3 negated if cr0's summary overflow bit
// is set.
#define SYS_PPC_CALL "sc\n\tbns+ 1f\n\tneg 3, 3\n1:"

inline long call0(long number)
{
    register long r0 asm("r0") = number;
    register long r3 asm("r3");
    asm volatile(SYS_PPC_CALL
                 : "+r"(r0), "=r"(r3)
                 :
                 : "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12", "ctr", "xer", "cr0", "memory");
    return r3;
}

inline long call2(long number, long a, long b)
{
    register long r0 asm("r0") = number;
    register long r3 asm("r3") = a;
    register long r4 asm("r4") = b;
    asm volatile(SYS_PPC_CALL
                 : "+r"(r0), "+r"(r3), "+r"(r4)
                 :
                 : "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12", "ctr", "xer", "cr0", "memory");
    return r3;
}

inline long call3(long number, long a, long b, long c)
{
    register long r0 asm("r0") = number;
    register long r3 asm("r3") = a;
    register long r4 asm("r4") = b;
    register long r5 asm("r5") = c;
    asm volatile(SYS_PPC_CALL
                 : "+r"(r0), "+r"(r3), "+r"(r4), "+r"(r5)
                 :
                 : "r6", "r7", "r8", "r9", "r10", "r11", "r12", "ctr", "xer", "cr0", "memory");
    return r3;
}

inline long call4(long number, long a, long b, long c, long d)
{
    register long r0 asm("r0") = number;
    register long r3 asm("r3") = a;
    register long r4 asm("r4") = b;
    register long r5 asm("r5") = c;
    register long r6 asm("r6") = d;
    asm volatile(SYS_PPC_CALL
                 : "+r"(r0), "+r"(r3), "+r"(r4), "+r"(r5), "+r"(r6)
                 :
                 : "r7", "r8", "r9", "r10", "r11", "r12", "ctr", "xer", "cr0", "memory");
    return r3;
}

#undef SYS_PPC_CALL

// The kernel's own sigaction: a restorer after the flags, then 64 signals in
// a mask of two words on 32-bit processors and one on 64-bit ones. Cleared
// field by field: -Os would clear the whole of it by calling memset (on
// 64-bit processors without vector registers, such as the POWER4), which is
// not there.
struct kernel_sigaction {
    kernel_sigaction() : handler(nullptr), flags(0), restorer(nullptr), mask{} {}

    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    unsigned long mask[64 / (8 * sizeof(unsigned long))];
};

} // namespace sys
