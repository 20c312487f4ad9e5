#include "tracer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <stdexcept>

namespace {

// PTRACE_O_TRACESYSGOOD marks a system call stop this way, apart from a
// SIGTRAP sent to the process.
constexpr int syscall_stop = SIGTRAP | 0x80;
// A system call number for which the kernel runs nothing.
constexpr unsigned long long no_call = ~0ull;
// More than any write of the program; a count beyond is not read whole.
constexpr std::size_t offered_limit = 1 << 20;

std::optional<traced_call> classify(const user_regs_struct& regs)
{
    if (regs.orig_rax == SYS_write && regs.rdi == 1)
        return traced_call::write_to_stdout;
    if (regs.orig_rax == SYS_ppoll && regs.rsi == 0)
        return traced_call::timed_sleep;
    if (regs.orig_rax == SYS_poll || regs.orig_rax == SYS_ppoll)
        return traced_call::wait_until_writable;
    return std::nullopt;
}

std::string read_memory(pid_t pid, unsigned long address, std::size_t size)
{
    std::string bytes(std::min(size, offered_limit), '\0');
    iovec local{bytes.data(), bytes.size()};
    iovec remote{reinterpret_cast<void*>(address), bytes.size()};
    ssize_t n = process_vm_readv(pid, &local, 1, &remote, 1, 0);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
}

// A timespec's value in nanoseconds, or -1 where it cannot be read.
long long read_timeout(pid_t pid, unsigned long address)
{
    timespec value{};
    const std::string bytes = read_memory(pid, address, sizeof value);
    if (bytes.size() != sizeof value)
        return -1;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value.tv_sec * 1'000'000'000ll + value.tv_nsec;
}

[[noreturn]] void fail_with_errno(const std::string& what)
{
    throw std::runtime_error(what + " failed: errno " + std::to_string(errno));
}

// The status of the process's next stop, or nullopt once it has ended. An
// ended process is left to be reaped by child::wait, which reports how.
std::optional<int> next_stop(pid_t pid)
{
    for (;;) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WSTOPPED | WNOWAIT) != 0) {
            if (errno == EINTR)
                continue;
            fail_with_errno("waitid");
        }
        if (info.si_code != CLD_TRAPPED && info.si_code != CLD_STOPPED)
            return std::nullopt;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid)
            fail_with_errno("waitpid");
        return status;
    }
}

class tracer {
public:
    tracer(pid_t pid, std::vector<rule> rules, traced_run& run) : pid_(pid), rules_(std::move(rules)), run_(run) {}

    // From the stop the child made of itself before exec to the process's end.
    void trace()
    {
        std::optional<int> status = next_stop(pid_);
        if (!status)
            throw std::runtime_error("the program ended before it could be traced");
        if (!WIFSTOPPED(*status) || WSTOPSIG(*status) != SIGSTOP)
            throw std::runtime_error("the traced program did not stop before exec");
        const long options = PTRACE_O_EXITKILL | PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC;
        if (ptrace(PTRACE_SETOPTIONS, pid_, nullptr, options) != 0)
            fail_with_errno("PTRACE_SETOPTIONS");
        // Its SIGSTOP is the harness's own, not delivered. Until exec the
        // calls are the harness's too, and go untraced.
        bool executed = false;
        int deliver = 0;
        for (;;) {
            // The process may have been killed meanwhile: its end is the next stop.
            ptrace(executed ? PTRACE_SYSCALL : PTRACE_CONT, pid_, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
            deliver = 0;
            if (!(status = next_stop(pid_)))
                return;
            if (*status >> 16 == PTRACE_EVENT_EXEC)
                executed = true;
            else if (WSTOPSIG(*status) == syscall_stop)
                at_system_call();
            else
                deliver = WSTOPSIG(*status);  // a signal: delivered as it came
        }
    }

    // Uses left of the rules that are not always.
    int unused_answers() const
    {
        int unused = 0;
        for (const rule& r : rules_)
            if (r.uses != always)
                unused += r.uses;
        return unused;
    }

private:
    void at_system_call()
    {
        // ESRCH: killed meanwhile (by a signal from another thread of the
        // emulator, say); its end is the next stop.
        __ptrace_syscall_info info{};
        if (ptrace(PTRACE_GET_SYSCALL_INFO, pid_, sizeof info, &info) <= 0) {
            if (errno == ESRCH)
                return;
            fail_with_errno("PTRACE_GET_SYSCALL_INFO");
        }
        user_regs_struct regs{};
        if (ptrace(PTRACE_GETREGS, pid_, nullptr, &regs) != 0) {
            if (errno == ESRCH)
                return;
            fail_with_errno("PTRACE_GETREGS");
        }
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY)
            at_entry(regs);
        else if (info.op == PTRACE_SYSCALL_INFO_EXIT)
            at_exit(regs);
    }

    void at_entry(user_regs_struct& regs)
    {
        in_traced_call_ = false;
        skipped_ = false;
        std::optional<traced_call> call = classify(regs);
        if (!call)
            return;
        if (run_.calls.size() == call_limit) {
            run_.cut_off = true;
            kill(pid_, SIGKILL);
            return;
        }
        seen_call& seen = run_.calls.emplace_back();
        seen.call = *call;
        if (*call == traced_call::write_to_stdout) {
            seen.address = regs.rsi;
            seen.count = regs.rdx;
            seen.offered = read_memory(pid_, regs.rsi, regs.rdx);
        }
        if (regs.orig_rax == SYS_ppoll && regs.rdx != 0)
            seen.timeout = read_timeout(pid_, regs.rdx);
        in_traced_call_ = true;
        rule* answering = first_rule_for(*call);
        if (!answering)
            return;
        if (answering->reply.what == answer::kind::shorten_count) {
            regs.rdx = std::min(regs.rdx, static_cast<unsigned long long>(answering->reply.value));
        } else {
            regs.orig_rax = no_call;
            skipped_ = true;
            answer_ = answering->reply.value;
        }
        if (ptrace(PTRACE_SETREGS, pid_, nullptr, &regs) != 0)
            fail_with_errno("PTRACE_SETREGS");
    }

    void at_exit(user_regs_struct& regs)
    {
        if (!in_traced_call_)
            return;
        if (skipped_) {
            regs.rax = static_cast<unsigned long long>(answer_);
            if (ptrace(PTRACE_SETREGS, pid_, nullptr, &regs) != 0)
                fail_with_errno("PTRACE_SETREGS");
        }
        run_.calls.back().result = static_cast<long>(regs.rax);
        in_traced_call_ = false;
    }

    rule* first_rule_for(traced_call call)
    {
        for (rule& r : rules_)
            if (r.call == call && r.uses != 0) {
                if (r.uses != always)
                    --r.uses;
                return &r;
            }
        return nullptr;
    }

    pid_t pid_;
    std::vector<rule> rules_;
    traced_run& run_;
    // Between the entry and the exit of a traced call; and the answer for
    // it, when it was skipped.
    bool in_traced_call_ = false;
    bool skipped_ = false;
    long answer_ = 0;
};

} // namespace

traced_run run_traced(launch how, std::vector<rule> rules)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        fail_with_errno("pipe2");
    how.stdout_fd = ends[1];
    how.traced = true;
    traced_run run;
    child running(how);
    close(ends[1]);
    tracer watching(running.pid(), std::move(rules), run);
    try {
        watching.trace();
    } catch (...) {
        close(ends[0]);
        throw;  // the child's destructor kills it
    }
    run.unused_answers = watching.unused_answers();
    run.output = read_all(ends[0]);
    close(ends[0]);
    run.result = running.wait();
    return run;
}

bool tracing_permitted()
{
    static const bool permitted = [] {
        pid_t pid = fork();
        if (pid == 0) {
            if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
                _exit(1);
            raise(SIGSTOP);
            _exit(0);
        }
        if (pid < 0)
            return false;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status))
            return false;  // ended, refused its tracer
        bool traced = ptrace(PTRACE_SETOPTIONS, pid, nullptr, long{PTRACE_O_EXITKILL | PTRACE_O_TRACESYSGOOD}) == 0 &&
                      ptrace(PTRACE_CONT, pid, nullptr, nullptr) == 0;
        if (!traced)
            kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return traced && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return permitted;
}
