// Runs the program under test as a real process whose system calls get chosen
// answers, by tracing it with ptrace: a write to standard output can be made
// to take fewer bytes (its count shortened at entry, so that only those
// arrive), and a write or the wait for a writable output can be skipped and
// answered for (an errno value, or a result such as 0). Every such call is
// recorded, with the bytes a write offered and the timeout a wait or a sleep
// was given.
//
// What is traced is the host process the harness starts: the program itself,
// or the user-mode emulator running it, whose host write, poll and ppoll
// carry the program's own calls unchanged. So the calls are decoded as the
// host's (x86-64), and only the main thread is traced.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "child.h"

enum class traced_call {
    write_to_stdout,      // write on fd 1
    wait_until_writable,  // poll or ppoll, on descriptors
    timed_sleep,          // ppoll on no descriptor: only its timeout or a signal ends it
};

struct answer {
    enum class kind { shorten_count, skip_and_return };
    kind what;
    long value;  // the count to shorten to, or the result (-errno for a failure)
};

// The call runs, offered at most count bytes.
inline answer shorten_to(std::size_t count)
{
    return {answer::kind::shorten_count, static_cast<long>(count)};
}

// The call does not run; the program is answered -error.
inline answer fail(int error)
{
    return {answer::kind::skip_and_return, -error};
}

// The call does not run; the program is answered result.
inline answer returns(long result)
{
    return {answer::kind::skip_and_return, result};
}

inline constexpr int once = 1;
inline constexpr int always = -1;
constexpr int times(int count)
{
    return count;
}

// Each call of its kind, while uses remain (or always), gets the answer.
// A call is answered by the first rule for it with uses left; calls that no
// rule answers run as the kernel has them.
struct rule {
    traced_call call;
    answer reply;
    int uses;
};

struct seen_call {
    traced_call call;
    unsigned long address = 0;  // of a write's bytes
    std::size_t count = 0;      // a write's count, as the program asked
    std::string offered;        // the bytes at address, count of them
    long result = 0;            // what the program was answered
    // A ppoll's timeout, in nanoseconds, as the kernel was asked for it
    // (under an emulator, as the emulator passed it on); nullopt for none.
    std::optional<long long> timeout;
};

struct traced_run {
    outcome result;                // how the process really ended
    std::string output;            // what arrived on standard output
    std::vector<seen_call> calls;  // in order
    int unused_answers = 0;        // uses left of rules that are not always
    bool cut_off = false;          // killed for making more than call_limit calls
};

// A program still calling after this many traced calls is spinning: it is
// killed, and the run says so.
inline constexpr std::size_t call_limit = 64;

// Runs the program as how says, traced, with standard output on a pipe whose
// contents are read once the process has ended (so at most a pipe's
// capacity of them), and answers its calls by rules.
traced_run run_traced(launch how, std::vector<rule> rules);

// Whether this process may trace its children: false where a seccomp
// filter or the Yama security module forbids ptrace, or where they are
// traced already (strace -f). Found by trying.
bool tracing_permitted();
