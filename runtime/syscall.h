// The Linux system calls this program makes, called directly: no C library
// stands between the program and the kernel. Numbers and constants come from
// the kernel's own headers for the processor being built for; how a call is
// made is that processor's, in its syscall_arch.h. Each call returns what the
// kernel returns, a negative errno value on failure, on every processor.
#pragma once

#include <asm/errno.h>
#include <asm/poll.h>
#include <asm/signal.h>
#include <asm/unistd.h>
#include <linux/time_types.h>

#include <cstddef>

#include "syscall_arch.h"

namespace sys {

// In lower case, so that they cannot meet the C library's macros in a
// program that has both.
inline constexpr int eintr = EINTR;
inline constexpr int eio = EIO;
inline constexpr int eagain = EAGAIN;
inline constexpr int epipe = EPIPE;
inline constexpr int enosys = ENOSYS;
inline constexpr int eperm = EPERM;

inline constexpr int sigpipe = SIGPIPE;
inline constexpr int sig_unblock = SIG_UNBLOCK;
inline constexpr short pollout = POLLOUT;

using pollfd = ::pollfd;

// The signal set the kernel takes: the size of the mask in the processor's
// sigaction, which is also the size the calls below pass.
using signal_set = decltype(kernel_sigaction::mask);

inline long write(int fd, const void* data, std::size_t size)
{
    return call3(__NR_write, fd, reinterpret_cast<long>(data), static_cast<long>(size));
}

// Waits, with the signal mask unchanged, until an entry's events occur, a
// signal interrupts, or the timeout has passed: nanoseconds under a second, or
// no_timeout. ppoll rather than poll, which some processors (arm64, riscv64) do
// not have; without a mask the kernel does not read the fifth argument, the
// mask's size. The kernel writes the time left back to the timeout, so it is
// the caller's own, on the stack.
inline constexpr long no_timeout = -1;

#ifdef __NR_ppoll_time64
// A 32-bit processor has two: ppoll, whose timeout has 32-bit seconds, and
// since Linux 5.1 ppoll_time64. The old one comes first, and the new one only
// when the old one is answered ENOSYS, as by a kernel built without 32-bit
// time, or EPERM, as by a seccomp filter or security module that allows only
// the new one (ppoll itself never answers EPERM). Newest first would fail
// under container seccomp profiles older than ppoll_time64, which answer it
// EPERM; a timeout under a second fits in either.
inline long ppoll(pollfd* fds, unsigned long count, long nanoseconds)
{
    __kernel_old_timespec timeout{0, nanoseconds};
    long result = call4(__NR_ppoll, reinterpret_cast<long>(fds), static_cast<long>(count),
                        nanoseconds == no_timeout ? 0 : reinterpret_cast<long>(&timeout), 0);
    if (result != -enosys && result != -eperm)
        return result;
    __kernel_timespec timeout64{0, nanoseconds};
    return call4(__NR_ppoll_time64, reinterpret_cast<long>(fds), static_cast<long>(count),
                 nanoseconds == no_timeout ? 0 : reinterpret_cast<long>(&timeout64), 0);
}
#else
inline long ppoll(pollfd* fds, unsigned long count, long nanoseconds)
{
    __kernel_timespec timeout{0, nanoseconds};
    return call4(__NR_ppoll, reinterpret_cast<long>(fds), static_cast<long>(count),
                 nanoseconds == no_timeout ? 0 : reinterpret_cast<long>(&timeout), 0);
}
#endif

// Sets the signal's action; the old one is not asked for. A processor whose
// kernel takes other arguments has its own, in its syscall_arch.h.
#ifndef SYSCALL_ARCH_RT_SIGACTION
inline long rt_sigaction(int signal, const kernel_sigaction* action)
{
    return call4(__NR_rt_sigaction, signal, reinterpret_cast<long>(action), 0, sizeof(signal_set));
}
#endif

inline long rt_sigprocmask(int how, const signal_set* set)
{
    return call4(__NR_rt_sigprocmask, how, reinterpret_cast<long>(set), 0, sizeof(signal_set));
}

inline long getpid()
{
    return call0(__NR_getpid);
}

inline long kill(long pid, int signal)
{
    return call2(__NR_kill, pid, signal);
}

} // namespace sys
