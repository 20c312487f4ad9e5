// MIPS, o32 and n64 alike (the n64 folder takes this header as it is): the
// number in v0 ($2), from 4000 on under o32 and from 5000 under n64,
// arguments in a0 to a3 ($4 to $7), the result in v0, and in a3 whether the
// call failed; v0 then holds a positive errno value, negated here so that
// every processor reports failure alike. Some calls (pipe) return a second
// value in v1 ($3). On the way back the kernel reloads from what it saved on
// entry $2 to $7, $25, $28 and $31 (and under n64 $8 and $9 too, which are
// argument registers there), and leaves $1, the other temporaries, hi and lo
// as its own C code left them. A fifth to eighth argument o32's kernel reads
// from the caller's stack, from 16($sp) on; the calls here take at most four.
//
// The number is loaded by the instruction just before syscall: kernels before
// 2.6.36 restart an interrupted call by re-running that instruction, where
// later ones put the number back in v0 themselves.
#pragma once

#include <asm/signal.h>

namespace sys {

#if _MIPS_SIM == _ABIO32
#define SYS_MIPS_CALL "addu $2, $0, %2\n\tsyscall"
#define SYS_MIPS_TEMPORARIES "$8", "$9", "$10", "$11", "$12", "$13", "$14", "$15", "$24"
#else
#define SYS_MIPS_CALL "daddu $2, $0, %2\n\tsyscall"
#define SYS_MIPS_TEMPORARIES "$10", "$11", "$12", "$13", "$14", "$15", "$24"
#endif
#define SYS_MIPS_CLOBBERS "$1", "$3", SYS_MIPS_TEMPORARIES, "hi", "lo", "memory"

inline long result_of(long v0, long a3)
{
    return a3 != 0 ? -v0 : v0;
}

inline long call0(long number)
{
    register long v0 asm("$2");
    register long a3 asm("$7");
    asm volatile(SYS_MIPS_CALL
                 : "=&r"(v0), "=r"(a3)
                 : "ir"(number)
                 : SYS_MIPS_CLOBBERS);
    return result_of(v0, a3);
}

inline long call2(long number, long a, long b)
{
    register long v0 asm("$2");
    register long a0 asm("$4") = a;
    register long a1 asm("$5") = b;
    register long a3 asm("$7");
    asm volatile(SYS_MIPS_CALL
                 : "=&r"(v0), "=r"(a3)
                 : "ir"(number), "r"(a0), "r"(a1)
                 : SYS_MIPS_CLOBBERS);
    return result_of(v0, a3);
}

inline long call3(long number, long a, long b, long c)
{
    register long v0 asm("$2");
    register long a0 asm("$4") = a;
    register long a1 asm("$5") = b;
    register long a2 asm("$6") = c;
    register long a3 asm("$7");
    asm volatile(SYS_MIPS_CALL
                 : "=&r"(v0), "=r"(a3)
                 : "ir"(number), "r"(a0), "r"(a1), "r"(a2)
                 : SYS_MIPS_CLOBBERS);
    return result_of(v0, a3);
}

inline long call4(long number, long a, long b, long c, long d)
{
    register long v0 asm("$2");
    register long a0 asm("$4") = a;
    register long a1 asm("$5") = b;
    register long a2 asm("$6") = c;
    register long a3 asm("$7") = d;
    asm volatile(SYS_MIPS_CALL
                 : "=&r"(v0), "+r"(a3)
                 : "ir"(number), "r"(a0), "r"(a1), "r"(a2)
                 : SYS_MIPS_CLOBBERS);
    return result_of(v0, a3);
}

#undef SYS_MIPS_CLOBBERS
#undef SYS_MIPS_TEMPORARIES
#undef SYS_MIPS_CALL

// The kernel's own sigaction, kept from IRIX: the flags first, as an int, and
// no restorer (the kernel provides the return from a handler itself); the mask
// holds all 128 signals, _NSIG_WORDS words of it.
struct kernel_sigaction {
    unsigned int flags;
    void (*handler)(int);
    unsigned long mask[_NSIG_WORDS];
};

} // namespace sys
