// Alpha: callsys takes the number in v0 ($0) and the arguments in a0 to a5
// ($16 to $21); it returns the result in v0 and in a3 ($19) whether the call
// failed, v0 then holding a positive errno value, negated here so that every
// processor reports failure alike. getxpid (getpid's number here) and a few
// others return a second value in a4 ($20). The kernel's entry is meant to
// look like a call to a function: it keeps a0 to a5 (to restart a call) and
// ra, but t0 to t12 and at ($1 to $8, $22 to $25, $27, $28) are the callee's
// to change. Today's kernels reload them all, which no code may count on.
// The kernel's own code uses no floating-point register.
#pragma once

#include <asm/unistd.h>

// The temporaries, which a system call may leave changed; a4 too, unless it
// is an output.
#define SYS_ALPHA_TEMPORARIES \
    "$1", "$2", "$3", "$4", "$5", "$6", "$7", "$8", "$22", "$23", "$24", "$25", "$27", "$28", "memory"

namespace sys {

inline long result_of(long v0, long a3)
{
    return a3 != 0 ? -v0 : v0;
}

inline long call0(long number)
{
    register long v0 asm("$0") = number;
    register long a3 asm("$19");
    asm volatile("callsys" : "+r"(v0), "=r"(a3) : : SYS_ALPHA_TEMPORARIES, "$20");
    return result_of(v0, a3);
}

inline long call2(long number, long a, long b)
{
    register long v0 asm("$0") = number;
    register long a0 asm("$16") = a;
    register long a1 asm("$17") = b;
    register long a3 asm("$19");
    asm volatile("callsys" : "+r"(v0), "=r"(a3) : "r"(a0), "r"(a1) : SYS_ALPHA_TEMPORARIES, "$20");
    return result_of(v0, a3);
}

inline long call3(long number, long a, long b, long c)
{
    register long v0 asm("$0") = number;
    register long a0 asm("$16") = a;
    register long a1 asm("$17") = b;
    register long a2 asm("$18") = c;
    register long a3 asm("$19");
    asm volatile("callsys" : "+r"(v0), "=r"(a3) : "r"(a0), "r"(a1), "r"(a2) : SYS_ALPHA_TEMPORARIES, "$20");
    return result_of(v0, a3);
}

inline long call4(long number, long a, long b, long c, long d)
{
    register long v0 asm("$0") = number;
    register long a0 asm("$16") = a;
    register long a1 asm("$17") = b;
    register long a2 asm("$18") = c;
    register long a3 asm("$19") = d;
    asm volatile("callsys" : "+r"(v0), "+r"(a3) : "r"(a0), "r"(a1), "r"(a2) : SYS_ALPHA_TEMPORARIES, "$20");
    return result_of(v0, a3);
}

// a4 is both an argument and, for a few calls, a second result.
inline long call5(long number, long a, long b, long c, long d, long e)
{
    register long v0 asm("$0") = number;
    register long a0 asm("$16") = a;
    register long a1 asm("$17") = b;
    register long a2 asm("$18") = c;
    register long a3 asm("$19") = d;
    register long a4 asm("$20") = e;
    asm volatile("callsys"
                 : "+r"(v0), "+r"(a3), "+r"(a4)
                 : "r"(a0), "r"(a1), "r"(a2)
                 : SYS_ALPHA_TEMPORARIES);
    return result_of(v0, a3);
}

#undef SYS_ALPHA_TEMPORARIES

// The kernel's own sigaction: 64 signals in one word of mask, last, and no
// restorer field.
struct kernel_sigaction {
    void (*handler)(int);
    unsigned long flags;
    unsigned long mask[1];
};

// The kernel takes the return from a handler as an argument of its own, the
// fifth, after the mask's size, instead of from the structure. No handler is
// ever set here, so there is none to pass.
#define SYSCALL_ARCH_RT_SIGACTION
inline long rt_sigaction(int signal, const kernel_sigaction* action)
{
    return call5(__NR_rt_sigaction, signal, reinterpret_cast<long>(action), 0, sizeof(kernel_sigaction::mask), 0);
}

} // namespace sys
