// RISC-V 64: ecall with the number in a7, arguments in a0 to a3, the result
// in a0, a negative errno value on failure. The kernel preserves every other
// register.
#pragma once

namespace sys {

inline long call0(long number)
{
    register long a7 asm("a7") = number;
    register long a0 asm("a0");
    asm volatile("ecall" : "=r"(a0) : "r"(a7) : "memory");
    return a0;
}

inline long call2(long number, long a, long b)
{
    register long a7 asm("a7") = number;
    register long a0 asm("a0") = a;
    register long a1 asm("a1") = b;
    asm volatile("ecall" : "+r"(a0) : "r"(a7), "r"(a1) : "memory");
    return a0;
}

inline long call3(long number, long a, long b, long c)
{
    register long a7 asm("a7") = number;
    register long a0 asm("a0") = a;
    register long a1 asm("a1") = b;
    register long a2 asm("a2") = c;
    asm volatile("ecall" : "+r"(a0) : "r"(a7), "r"(a1), "r"(a2) : "memory");
    return a0;
}

inline long call4(long number, long a, long b, long c, long d)
{
    register long a7 asm("a7") = number;
    register long a0 asm("a0") = a;
    register long a1 asm("a1") = b;
    register long a2 asm("a2") = c;
    register long a3 asm("a3") = d;
    asm volatile("ecall" : "+r"(a0) : "r"(a7), "r"(a1), "r"(a2), "r"(a3) : "memory");
    return a0;
}

// The kernel's own sigaction: no restorer on this processor, and 64 signals
// in one word of mask.
struct kernel_sigaction {
    void (*handler)(int);
    unsigned long flags;
    unsigned long mask[1];
};

} // namespace sys
