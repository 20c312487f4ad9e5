#include "process_state.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <set>

#include "case.h"
#include "hello_process.h"

namespace {

std::string read_proc_file(pid_t pid, const char* name)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "";
    char buffer[1024];
    const ssize_t got = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : "";
}

// The poll family, whichever the program, its C library or an emulator uses
// for the wait, and the kernel's restart of a wait with a time-out that a
// stop interrupted.
const std::set<std::string>& poll_calls()
{
    static const std::set<std::string> calls{
        std::to_string(SYS_ppoll),
        std::to_string(SYS_restart_syscall),
#ifdef SYS_ppoll_time64
        std::to_string(SYS_ppoll_time64),
#endif
#ifdef SYS_poll
        std::to_string(SYS_poll),
#endif
    };
    return calls;
}

void pause_ms(long ms)
{
    const timespec pause{ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&pause, nullptr);
}

} // namespace

char process_state(pid_t pid)
{
    const std::string stat = read_proc_file(pid, "stat");
    const size_t after_name = stat.rfind(')');
    return after_name != std::string::npos && after_name + 2 < stat.size() ? stat[after_name + 2] : '?';
}

double cpu_seconds_so_far(pid_t pid)
{
    const std::string stat = read_proc_file(pid, "stat");
    const size_t after_name = stat.rfind(')');
    if (after_name == std::string::npos)
        return -1;
    // After the name: state (field 3) ... utime (14), stime (15).
    unsigned long long user = 0, system = 0;
    if (sscanf(stat.c_str() + after_name + 1, " %*c %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %llu %llu", &user,
               &system) != 2)
        return -1;
    const long per_second = sysconf(_SC_CLK_TCK);
    return per_second > 0 ? static_cast<double>(user + system) / static_cast<double>(per_second) : -1;
}

std::string blocked_in(pid_t pid)
{
    const std::string line = read_proc_file(pid, "syscall");
    return line.substr(0, line.find_first_of(" \n"));
}

std::string describe_process(pid_t pid)
{
    const std::string call = blocked_in(pid);
    return std::string("state ") + process_state(pid) +
           (call.empty() ? "" : call == "running" ? ", running" : ", in system call " + call);
}

void await_waiting(HelloProcess& hello, double deadline_seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(deadline_seconds);
    int sleeping_samples = 0;
    for (;;) {
        const char state = process_state(hello.pid());
        if (state == 'Z' || state == '?') {
            const Ending ending = hello.finish();
            fail("hello ended while its output was full: " + describe(ending) +
                 (ending.standard_error.empty() ? "" : ", standard error " + quoted(ending.standard_error)));
        }
        const std::string call = blocked_in(hello.pid());
        if (state == 'S' && poll_calls().count(call))
            return;
        sleeping_samples = state == 'S' ? sleeping_samples + 1 : 0;
        if (call.empty() && sleeping_samples >= 10)
            return;
        if (std::chrono::steady_clock::now() >= deadline)
            fail("hello never slept in a wait for room within " +
                 std::to_string(static_cast<int>(deadline_seconds)) + " s: " + describe_process(hello.pid()));
        pause_ms(10);
    }
}

void await_stopped(HelloProcess& hello, double deadline_seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(deadline_seconds);
    while (process_state(hello.pid()) != 'T') {
        if (std::chrono::steady_clock::now() >= deadline)
            fail("hello did not stop on SIGSTOP: " + describe_process(hello.pid()));
        pause_ms(5);
    }
}
