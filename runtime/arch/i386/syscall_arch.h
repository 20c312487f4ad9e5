// i386: int $0x80, the one entry that every i686 kernel has, with the number
// in eax, arguments in ebx, ecx, edx and esi, the result in eax, a negative
// errno value on failure. The kernel preserves every other register. Taking
// ebx is safe because the code is not position independent, so that no
// register is held for the GOT.
#pragma once

namespace sys {

inline long call0(long number)
{
    long result;
    asm volatile("int $0x80" : "=a"(result) : "a"(number) : "memory");
    return result;
}

inline long call2(long number, long a, long b)
{
    long result;
    asm volatile("int $0x80" : "=a"(result) : "a"(number), "b"(a), "c"(b) : "memory");
    return result;
}

inline long call3(long number, long a, long b, long c)
{
    long result;
    asm volatile("int $0x80" : "=a"(result) : "a"(number), "b"(a), "c"(b), "d"(c) : "memory");
    return result;
}

inline long call4(long number, long a, long b, long c, long d)
{
    long result;
    asm volatile("int $0x80" : "=a"(result) : "a"(number), "b"(a), "c"(b), "d"(c), "S"(d) : "memory");
    return result;
}

// The kernel's own sigaction, as rt_sigaction reads it: 64 signals in two
// words of mask, after a restorer.
struct kernel_sigaction {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    unsigned long mask[2];
};

} // namespace sys
