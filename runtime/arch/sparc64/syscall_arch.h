// 64-bit SPARC: trap 0x6d with the number in g1, arguments in o0 to o4, the
// result in o0. The kernel reports failure not by the value but by setting
// the carry flag of both icc and xcc, with a positive errno in o0; each call
// turns that into the negative value shared code expects. It tests xcc, the
// 64-bit condition codes: qemu-user sets the carry there alone, so code that
// tested icc would be right on the kernel but take every failure under the
// emulator for a success, and the tests that give the program failures
// would no longer reach the code that handles them.
//
// On the way back the kernel stores the result in o0 and gives back every
// other register, with two exceptions: when a failed call meets a pending
// signal, it keeps the call's first argument in g6, to restart the call with;
// and a call restarted for a signal that had no handler comes back with g1
// set to restart_syscall, at the instruction before the trap. So the number
// is loaded by that instruction, which then loads it again.
#pragma once

#include <asm/unistd.h>

namespace sys {

#define SYS_SPARC64_CALL "mov %[number], %%g1\n\tta 0x6d\n\tbcs,a,pn %%xcc, 1f\n\tsub %%g0, %%o0, %%o0\n1:"

inline long call0(long number)
{
    register long o0 asm("o0");
    asm volatile(SYS_SPARC64_CALL
                 : "=r"(o0)
                 : [number] "rI"(number)
                 : "g1", "g6", "cc", "memory");
    return o0;
}

inline long call2(long number, long a, long b)
{
    register long o0 asm("o0") = a;
    register long o1 asm("o1") = b;
    asm volatile(SYS_SPARC64_CALL
                 : "+r"(o0)
                 : [number] "rI"(number), "r"(o1)
                 : "g1", "g6", "cc", "memory");
    return o0;
}

inline long call3(long number, long a, long b, long c)
{
    register long o0 asm("o0") = a;
    register long o1 asm("o1") = b;
    register long o2 asm("o2") = c;
    asm volatile(SYS_SPARC64_CALL
                 : "+r"(o0)
                 : [number] "rI"(number), "r"(o1), "r"(o2)
                 : "g1", "g6", "cc", "memory");
    return o0;
}

inline long call4(long number, long a, long b, long c, long d)
{
    register long o0 asm("o0") = a;
    register long o1 asm("o1") = b;
    register long o2 asm("o2") = c;
    register long o3 asm("o3") = d;
    asm volatile(SYS_SPARC64_CALL
                 : "+r"(o0)
                 : [number] "rI"(number), "r"(o1), "r"(o2), "r"(o3)
                 : "g1", "g6", "cc", "memory");
    return o0;
}

inline long call5(long number, long a, long b, long c, long d, long e)
{
    register long o0 asm("o0") = a;
    register long o1 asm("o1") = b;
    register long o2 asm("o2") = c;
    register long o3 asm("o3") = d;
    register long o4 asm("o4") = e;
    asm volatile(SYS_SPARC64_CALL
                 : "+r"(o0)
                 : [number] "rI"(number), "r"(o1), "r"(o2), "r"(o3), "r"(o4)
                 : "g1", "g6", "cc", "memory");
    return o0;
}

#undef SYS_SPARC64_CALL

// The kernel's own sigaction: 64 signals in one word of mask, after a
// restorer field that the kernel ignores. The constructor clears it field by
// field: told to clear the four words at once, GCC calls memset when
// optimizing for size on this processor, and there is no memset.
struct kernel_sigaction {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    unsigned long mask[1];

    kernel_sigaction() : handler(nullptr), flags(0), restorer(nullptr), mask{0} {}
};

// The kernel takes the return from a handler as an argument of its own,
// between the old action and the mask's size, instead of from the structure.
// No handler is ever set here, so there is none to pass.
#define SYSCALL_ARCH_RT_SIGACTION
inline long rt_sigaction(int signal, const kernel_sigaction* action)
{
    return call5(__NR_rt_sigaction, signal, reinterpret_cast<long>(action), 0, 0,
                 sizeof(kernel_sigaction::mask));
}

} // namespace sys
