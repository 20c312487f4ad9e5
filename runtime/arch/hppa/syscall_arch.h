// PA-RISC, 32-bit: a system call is a branch to the kernel's gateway page,
// ble 0x100(%sr2, %r0), with the number loaded into r20 in the branch's delay
// slot (where the kernel looks for it when it restarts a call), arguments in
// r26, r25, r24 and r23, and the result in r28, a negative errno value on
// failure. The branch leaves its return address in r31, after the delay slot;
// the kernel comes back there with r1 overwritten and the carry bits of the
// PSW as its own code left them, and restores every other register it used,
// r2, r19 to r29, SAR and the floating-point registers among them.
//
// The number is an immediate of the delay slot's ldi, so it must be known
// when the call is compiled; every call here names its number, and the
// program is always optimized.
#pragma once

namespace sys {

#define SYS_HPPA_CALL "ble 0x100(%%sr2, %%r0)\n\tldi %[number], %%r20"

inline long call0(long number)
{
    register long r28 asm("r28");
    asm volatile(SYS_HPPA_CALL
                 : "=r"(r28)
                 : [number] "i"(number)
                 : "r1", "r20", "r31", "memory");
    return r28;
}

inline long call2(long number, long a, long b)
{
    register long r26 asm("r26") = a;
    register long r25 asm("r25") = b;
    register long r28 asm("r28");
    asm volatile(SYS_HPPA_CALL
                 : "=r"(r28)
                 : [number] "i"(number), "r"(r26), "r"(r25)
                 : "r1", "r20", "r31", "memory");
    return r28;
}

inline long call3(long number, long a, long b, long c)
{
    register long r26 asm("r26") = a;
    register long r25 asm("r25") = b;
    register long r24 asm("r24") = c;
    register long r28 asm("r28");
    asm volatile(SYS_HPPA_CALL
                 : "=r"(r28)
                 : [number] "i"(number), "r"(r26), "r"(r25), "r"(r24)
                 : "r1", "r20", "r31", "memory");
    return r28;
}

inline long call4(long number, long a, long b, long c, long d)
{
    register long r26 asm("r26") = a;
    register long r25 asm("r25") = b;
    register long r24 asm("r24") = c;
    register long r23 asm("r23") = d;
    register long r28 asm("r28");
    asm volatile(SYS_HPPA_CALL
                 : "=r"(r28)
                 : [number] "i"(number), "r"(r26), "r"(r25), "r"(r24), "r"(r23)
                 : "r1", "r20", "r31", "memory");
    return r28;
}

#undef SYS_HPPA_CALL

// The kernel's own sigaction: no restorer (the kernel provides the return
// from a handler itself), and 64 signals in two 32-bit words of mask.
struct kernel_sigaction {
    void (*handler)(int);
    unsigned long flags;
    unsigned long mask[2];
};

} // namespace sys
