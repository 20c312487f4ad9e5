// s390x: svc 0 with the number in r1, arguments in r2 to r5, the result in
// r2, a negative errno value on failure. The number goes in r1 rather than in
// the instruction, whose 8 bits cannot hold every number (ppoll is 302). The
// kernel gives back every other register, and the condition code with the
// rest of the saved PSW.
#pragma once

namespace sys {

inline long call0(long number)
{
    register long r1 asm("r1") = number;
    register long r2 asm("r2");
    asm volatile("svc 0" : "=r"(r2) : "r"(r1) : "memory");
    return r2;
}

inline long call2(long number, long a, long b)
{
    register long r1 asm("r1") = number;
    register long r2 asm("r2") = a;
    register long r3 asm("r3") = b;
    asm volatile("svc 0" : "+r"(r2) : "r"(r1), "r"(r3) : "memory");
    return r2;
}

inline long call3(long number, long a, long b, long c)
{
    register long r1 asm("r1") = number;
    register long r2 asm("r2") = a;
    register long r3 asm("r3") = b;
    register long r4 asm("r4") = c;
    asm volatile("svc 0" : "+r"(r2) : "r"(r1), "r"(r3), "r"(r4) : "memory");
    return r2;
}

inline long call4(long number, long a, long b, long c, long d)
{
    register long r1 asm("r1") = number;
    register long r2 asm("r2") = a;
    register long r3 asm("r3") = b;
    register long r4 asm("r4") = c;
    register long r5 asm("r5") = d;
    asm volatile("svc 0" : "+r"(r2) : "r"(r1), "r"(r3), "r"(r4), "r"(r5) : "memory");
    return r2;
}

// The kernel's own sigaction: 64 signals in one word of mask, after a
// restorer.
struct kernel_sigaction {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    unsigned long mask[1];
};

} // namespace sys
