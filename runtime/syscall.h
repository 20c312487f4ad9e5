// The x86-64 Linux system calls this program makes, called directly: no C
// library stands between the program and the kernel. Each returns what the
// kernel returns, a negative errno value on failure.
#pragma once

#include <cstddef>

namespace sys {

// Errno values and other constants of the kernel's ABI, in lower case so that
// they cannot meet the C library's macros in a program that has both.
inline constexpr int eintr = 4;
inline constexpr int eio = 5;
inline constexpr int eagain = 11;
inline constexpr int epipe = 32;

inline constexpr int sigpipe = 13;
inline constexpr int sig_unblock = 1;
inline constexpr short pollout = 0x4;

struct pollfd {
    int fd;
    short events;
    short revents;
};

// The kernel's own sigaction, which differs from the C library's.
struct kernel_sigaction {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    unsigned long mask;
};

// The kernel takes the call's number in rax and up to four arguments in rdi,
// rsi, rdx and r10; the syscall instruction itself overwrites rcx and r11.
inline long call(long number, long a = 0, long b = 0, long c = 0, long d = 0)
{
    register long r10 asm("r10") = d;
    long result;
    asm volatile("syscall"
                 : "=a"(result)
                 : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10)
                 : "rcx", "r11", "memory");
    return result;
}

inline long write(int fd, const void* data, std::size_t size)
{
    return call(1, fd, reinterpret_cast<long>(data), static_cast<long>(size));
}

inline long poll(pollfd* fds, unsigned long count, int timeout_ms)
{
    return call(7, reinterpret_cast<long>(fds), static_cast<long>(count), timeout_ms);
}

inline long rt_sigaction(int signal, const kernel_sigaction* action, kernel_sigaction* old)
{
    return call(13, signal, reinterpret_cast<long>(action), reinterpret_cast<long>(old),
                sizeof(kernel_sigaction::mask));
}

inline long rt_sigprocmask(int how, const unsigned long* set, unsigned long* old)
{
    return call(14, how, reinterpret_cast<long>(set), reinterpret_cast<long>(old),
                sizeof(*set));
}

inline long getpid()
{
    return call(39);
}

inline long kill(long pid, int signal)
{
    return call(62, pid, signal);
}

} // namespace sys
