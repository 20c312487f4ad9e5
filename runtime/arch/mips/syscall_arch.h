// MIPS o32: the number in v0 ($2), from 4000 on, arguments in a0 to a3 ($4 to
// $7), the result in v0, and in a3 whether the call failed; v0 then holds a
// positive errno value, negated here so that every processor reports failure
// alike. The kernel reloads $2 to $7, $25, $28 and $31 from what it saved on
// entry, and leaves $1, the temporaries $8 to $15 and $24, hi and lo as its
// own C code left them; some calls (pipe) return a second value in v1 ($3).
// A fifth to eighth argument the kernel reads from the caller's stack, from
// 16($sp) on; the calls here take at most four.
//
// The number is loaded by the instruction just before syscall: kernels before
// 2.6.36 restart an interrupted call by re-running that instruction, where
// later ones put the number back in v0 themselves.
#pragma once

#include <asm/signal.h>

namespace sys {

inline long result_of(long v0, long a3)
{
    return a3 != 0 ? -v0 : v0;
}

inline long call0(long number)
{
    register long v0 asm("$2");
    register long a3 asm("$7");
    asm volatile("addu $2, $0, %2\n\tsyscall"
                 : "=&r"(v0), "=r"(a3)
                 : "ir"(number)
                 : "$1", "$3", "$8", "$9", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "hi", "lo",
                   "memory");
    return result_of(v0, a3);
}

inline long call2(long number, long a, long b)
{
    register long v0 asm("$2");
    register long a0 asm("$4") = a;
    register long a1 asm("$5") = b;
    register long a3 asm("$7");
    asm volatile("addu $2, $0, %2\n\tsyscall"
                 : "=&r"(v0), "=r"(a3)
                 : "ir"(number), "r"(a0), "r"(a1)
                 : "$1", "$3", "$8", "$9", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "hi", "lo",
                   "memory");
    return result_of(v0, a3);
}

inline long call3(long number, long a, long b, long c)
{
    register long v0 asm("$2");
    register long a0 asm("$4") = a;
    register long a1 asm("$5") = b;
    register long a2 asm("$6") = c;
    register long a3 asm("$7");
    asm volatile("addu $2, $0, %2\n\tsyscall"
                 : "=&r"(v0), "=r"(a3)
                 : "ir"(number), "r"(a0), "r"(a1), "r"(a2)
                 : "$1", "$3", "$8", "$9", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "hi", "lo",
                   "memory");
    return result_of(v0, a3);
}

inline long call4(long number, long a, long b, long c, long d)
{
    register long v0 asm("$2");
    register long a0 asm("$4") = a;
    register long a1 asm("$5") = b;
    register long a2 asm("$6") = c;
    register long a3 asm("$7") = d;
    asm volatile("addu $2, $0, %2\n\tsyscall"
                 : "=&r"(v0), "+r"(a3)
                 : "ir"(number), "r"(a0), "r"(a1), "r"(a2)
                 : "$1", "$3", "$8", "$9", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "hi", "lo",
                   "memory");
    return result_of(v0, a3);
}

// The kernel's own sigaction, kept from IRIX: the flags first, and no
// restorer (the kernel provides the return from a handler itself); the mask
// holds all 128 signals, in four 32-bit words.
struct kernel_sigaction {
    unsigned int flags;
    void (*handler)(int);
    unsigned long mask[_NSIG_WORDS];
};

} // namespace sys
