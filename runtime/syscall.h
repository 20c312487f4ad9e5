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

#include <cstddef>

#include "syscall_arch.h"

namespace sys {

// In lower case, so that they cannot meet the C library's macros in a
// program that has both.
inline constexpr int eintr = EINTR;
inline constexpr int eio = EIO;
inline constexpr int eagain = EAGAIN;
inline constexpr int epipe = EPIPE;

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

// Waits, with no time limit and the signal mask unchanged, until an entry's
// events occur or a signal interrupts. ppoll rather than poll, which some
// processors (arm64, riscv64) do not have; without a mask the kernel does not
// read the fifth argument, the mask's size.
inline long ppoll(pollfd* fds, unsigned long count)
{
    return call4(__NR_ppoll, reinterpret_cast<long>(fds), static_cast<long>(count), 0, 0);
}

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
