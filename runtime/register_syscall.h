// System calls for a processor whose kernel entry is one instruction that
// takes the call's number and its arguments in registers, returns the result
// in the first argument's register, a negative errno value on failure, and
// gives back every other register. Its syscall_arch.h names them before
// including this:
//   SYSCALL_INSTRUCTION        the instruction, as assembler text
//   SYSCALL_NUMBER             the number's register
//   SYSCALL_ARGUMENT0 ... 3    the arguments' registers, in order
// Each arity has its own function, so that a call loads only the registers
// it uses.
#pragma once

namespace sys {

inline long call0(long number)
{
    register long n asm(SYSCALL_NUMBER) = number;
    register long result asm(SYSCALL_ARGUMENT0);
    asm volatile(SYSCALL_INSTRUCTION : "=r"(result) : "r"(n) : "memory");
    return result;
}

inline long call2(long number, long a, long b)
{
    register long n asm(SYSCALL_NUMBER) = number;
    register long result asm(SYSCALL_ARGUMENT0) = a;
    register long second asm(SYSCALL_ARGUMENT1) = b;
    asm volatile(SYSCALL_INSTRUCTION : "+r"(result) : "r"(n), "r"(second) : "memory");
    return result;
}

inline long call3(long number, long a, long b, long c)
{
    register long n asm(SYSCALL_NUMBER) = number;
    register long result asm(SYSCALL_ARGUMENT0) = a;
    register long second asm(SYSCALL_ARGUMENT1) = b;
    register long third asm(SYSCALL_ARGUMENT2) = c;
    asm volatile(SYSCALL_INSTRUCTION
                 : "+r"(result)
                 : "r"(n), "r"(second), "r"(third)
                 : "memory");
    return result;
}

inline long call4(long number, long a, long b, long c, long d)
{
    register long n asm(SYSCALL_NUMBER) = number;
    register long result asm(SYSCALL_ARGUMENT0) = a;
    register long second asm(SYSCALL_ARGUMENT1) = b;
    register long third asm(SYSCALL_ARGUMENT2) = c;
    register long fourth asm(SYSCALL_ARGUMENT3) = d;
    asm volatile(SYSCALL_INSTRUCTION
                 : "+r"(result)
                 : "r"(n), "r"(second), "r"(third), "r"(fourth)
                 : "memory");
    return result;
}

} // namespace sys
