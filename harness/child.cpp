/*
 * Forks a process, shapes it between fork and exec, and watches it until it ends. The child
 * constructor prepares the argument arrays and a standard error pipe; become then runs in the
 * forked process and finishes in execve or _exit. In the parent, a watchdog thread polls the pidfd
 * while wait drains the pipe, reaps the process and joins the thread. hung_ passes from the
 * watchdog to wait without a lock, because it is written before the kill and read only after the
 * join.
 */
#include "child.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <stddef.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

void allow_only_write_and_exit()
{
    const auto allow = SECCOMP_RET_ALLOW;
    // The last two numbers of a BPF_JUMP are how many instructions to skip on a match and on a
    // mismatch. The architecture is checked first, since call numbers mean something only within
    // one. execve has to pass because the filter is already in place when become calls it. For
    // write, the match skips the kill and goes on to compare the descriptor with 1.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_execve, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, allow),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_exit_group, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, allow),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_write, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 1, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, allow),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // Without privileges, the kernel accepts a filter only from a process that has given up
    // gaining new ones, so the prctl comes first.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0)
        _exit(126);
}

void refuse(const launch::refused_call& call)
{
    // Both mismatches land on the final allow: a different architecture skips 3 instructions, a
    // different number skips 1. Only when both match is the errno value returned, cut to the 16
    // bits the filter's result has for it.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call.arch, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call.number), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(call.error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0)
        _exit(126);
}

} // namespace

bool filtering_permitted()
{
    // Tried once, and the answer is kept for later calls. The attempt is made in a forked child
    // because an installed filter cannot be removed and would stay with this process.
    static const bool permitted = [] {
        pid_t pid = fork();
        if (pid == 0) {
            sock_filter allow_all[] = {BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW)};
            sock_fprog program{1, allow_all};
            _exit(prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                          syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0
                      ? 0
                      : 1);
        }
        int status = 0;
        return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return permitted;
}

namespace {

// The parent traces the child from its next stop, made here, so that it sees
// the program's every system call from exec on.
void stop_for_tracer()
{
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
        _exit(126);
    // Stays stopped here until the tracer resumes it.
    raise(SIGSTOP);
}

// In the forked child, where a call that set up the process failed: says so
// on the harness's standard error pipe, which the test sees as the program's
// standard error, and ends with status 126.
[[noreturn]] void abandon(int stderr_writer, const char* call)
{
    // Saved first, as the writes below may change errno.
    const int error = errno;
    char digits[12];
    char* at = digits + sizeof digits;
    // Fills the buffer from its end, by hand because snprintf is not async-signal-safe: 13 stores
    // '3', then '1' before it. The first test makes the loop run at least once, so 0 gives "0".
    for (unsigned value = static_cast<unsigned>(error); at == digits + sizeof digits || value > 0; value /= 10)
        *--at = static_cast<char>('0' + value % 10);
    const char said[] = "harness: in the child before exec, ";
    const char failed[] = " failed with errno ";
    (void)!write(stderr_writer, said, sizeof said - 1);
    (void)!write(stderr_writer, call, strlen(call));
    (void)!write(stderr_writer, failed, sizeof failed - 1);
    (void)!write(stderr_writer, at, static_cast<size_t>(digits + sizeof digits - at));
    (void)!write(stderr_writer, "\n", 1);
    _exit(126);
}

// In the forked child: moves the chosen descriptors to 0, 1 and 2, closes all
// others, sets the signal state and execs. Only async-signal-safe calls.
[[noreturn]] void become(const launch& how, const char* program, int stderr_writer, char* const* argv,
                         char* const* envp)
{
    int sources[3] = {how.stdin_fd, how.stdout_fd, stderr_writer};
    // Out of the way first, so that no source is overwritten before it is moved.
    for (int& fd : sources)
        if (fd != closed && (fd = fcntl(fd, F_DUPFD_CLOEXEC, 10)) < 0)
            abandon(stderr_writer, "fcntl(F_DUPFD_CLOEXEC)");
    // The sources are now at 10 or above, so dup2 never meets its own target and each copy loses
    // close-on-exec, which lets it survive execve. Errors go to the moved sources[2], since the
    // original stderr_writer may itself have been one of 0 to 2.
    for (int target = 0; target < 3; ++target) {
        if (sources[target] == closed)
            close(target);  // EBADF where it was closed already: as asked
        else if (dup2(sources[target], target) < 0)
            abandon(sources[2], "dup2");
    }
    // Closes the moved sources too, so from here on errors are reported on descriptor 2.
    if (syscall(SYS_close_range, 3u, ~0u, 0u) != 0)
        abandon(2, "close_range");

    // An ignored signal stays ignored across execve, and so does the signal mask; both are set
    // outright so that nothing inherited from the test process shows through.
    struct sigaction action {};
    action.sa_handler = how.ignore_sigpipe ? SIG_IGN : SIG_DFL;
    if (sigaction(SIGPIPE, &action, nullptr) != 0)
        abandon(2, "sigaction");
    sigset_t mask;
    sigemptyset(&mask);
    if (how.block_sigpipe)
        sigaddset(&mask, SIGPIPE);
    if (sigprocmask(SIG_SETMASK, &mask, nullptr) != 0)
        abandon(2, "sigprocmask");

    if (how.file_size_limit) {
        // Soft and hard limit alike, so that an unprivileged program cannot raise it again.
        rlimit limit{*how.file_size_limit, *how.file_size_limit};
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || sigaction(SIGXFSZ, &ignore, nullptr) != 0)
            abandon(2, "setrlimit or sigaction");
    }
    // The stop comes before the filters, and the filters last of all: the strict one would kill
    // the process for the ptrace, signal and limit calls above.
    if (how.traced)
        stop_for_tracer();
    if (how.write_and_exit_only)
        allow_only_write_and_exit();
    if (how.refused)
        refuse(*how.refused);
    execve(program, argv, envp);
    // Reached only if execve failed. 127 tells this from a failed setup, which ends with 126.
    _exit(127);
}

} // namespace

std::string blocked_call(const std::string& syscall_file)
{
    std::ifstream file(syscall_file);
    std::string number;
    // The file's first word is a call number or "running"; a file that cannot be opened or is
    // empty fails here as well.
    if (!(file >> number))
        return "no system call (it could not be read)";
    if (number == "running")
        return "no system call: it was running, in user space";
    static const struct {
        long number;
        const char* name;
    } known[] = {
        {SYS_read, "read"},       {SYS_write, "write"},           {SYS_poll, "poll"},
        {SYS_ppoll, "ppoll"},     {SYS_select, "select"},         {SYS_pselect6, "pselect6"},
        {SYS_futex, "futex"},     {SYS_wait4, "wait4"},           {SYS_waitid, "waitid"},
        {SYS_accept, "accept"},   {SYS_accept4, "accept4"},       {SYS_recvfrom, "recvfrom"},
        {SYS_sendto, "sendto"},   {SYS_nanosleep, "nanosleep"},   {SYS_clock_nanosleep, "clock_nanosleep"},
        {SYS_pause, "pause"},     {SYS_rt_sigsuspend, "rt_sigsuspend"}, {SYS_epoll_wait, "epoll_wait"},
    };
    const long value = std::stol(number);
    // On x86-64, "0" gives "read (system call 0)"; a number not in the table is reported bare.
    for (const auto& call : known)
        if (call.number == value)
            return std::string(call.name) + " (system call " + number + ")";
    return "system call " + number;
}

namespace {

// The result points into strings, which must outlive it and stay unchanged. The closing null is
// what execve needs to find the end; an empty vector gives just that null.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (auto& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

child::child(const launch& how)
{
    std::vector<std::string> argv_strings = how.argv.value_or(std::vector<std::string>{});
    std::vector<std::string> env_strings = how.env;
    std::string program = how.program;
    // The emulator becomes the program to exec. The caller's argv[0] is dropped, and the
    // environment goes to command instead of to the emulator's own process, which starts with an
    // empty one.
    if (program == under_test().program && under_test().emulated() && !how.natively) {
        if (!how.argv || how.argv->empty())
            throw std::runtime_error("an emulator cannot start a program with no argv");
        argv_strings = under_test().command({how.argv->begin() + 1, how.argv->end()}, how.env);
        env_strings.clear();
        program = argv_strings.front();
    }
    int stderr_pipe[2];
    // Close-on-exec, so that a process started meanwhile by another thread does not keep the write
    // end open past its exec and delay end of file.
    if (pipe2(stderr_pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    // Built before the fork: in the child of a process with several threads, allocating could wait
    // forever on a lock that another thread held.
    auto argv = pointers(argv_strings);
    auto envp = pointers(env_strings);

    pid_ = fork();
    if (pid_ == 0)
        become(how, program.c_str(), stderr_pipe[1], argv.data(), envp.data());
    // With this copy left open, read_all would never see end of file.
    close(stderr_pipe[1]);
    if (pid_ < 0) {
        close(stderr_pipe[0]);
        throw std::runtime_error("fork failed");
    }
    stderr_reader_ = stderr_pipe[0];
    name_ = program;
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    // The destructor does not run for a constructor that throws, so the process and the pipe are
    // cleaned up here.
    if (pidfd_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        close(stderr_reader_);
        throw std::runtime_error("pidfd_open failed");
    }
    // Started last, since the thread reads pid_, pidfd_ and name_.
    watchdog_ = std::thread([this, deadline = how.deadline] { kill_at(deadline); });
}

child::~child()
{
    // Still set if wait has not reaped the process. Killing it first makes the pidfd readable, so
    // the join below need not last until the deadline.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    stop_watching();
    if (stderr_reader_ >= 0)
        close(stderr_reader_);
}

// Runs on the watchdog thread: returns once the process has ended, or kills
// it at the deadline and says where it hung.
void child::kill_at(std::chrono::seconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd ended{pidfd_, POLLIN, 0};
        // Never negative, which poll would take as no time limit. After EINTR the time left is
        // worked out again, so interruptions do not move the deadline.
        const int ready = poll(&ended, 1, static_cast<int>(std::max(left.count(), 0L)));
        if (ready > 0)
            return;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return;
        std::ostringstream why;
        why << name_ << " had not ended after " << deadline.count() << " s, blocked in " << blocked_call("/proc/" + std::to_string(pid_) + "/syscall")
            << ": killed";
        // The blocked call is looked up and stored before the kill, while the process is still
        // there to be asked.
        hung_ = why.str();
        syscall(SYS_pidfd_send_signal, pidfd_, SIGKILL, nullptr, 0u);
        return;
    }
}

void child::stop_watching()
{
    // Both steps may be repeated, as the destructor comes here again after wait. The descriptor is
    // closed only after the join, because the thread polls it.
    if (watchdog_.joinable())
        watchdog_.join();
    if (pidfd_ >= 0)
        close(pidfd_);
    pidfd_ = -1;
}

outcome child::wait()
{
    outcome result;
    // Drained before the wait, so that a program writing more than the pipe holds is not blocked.
    // It returns once every copy of the write end is closed.
    result.standard_error = read_all(stderr_reader_);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // The id may be reused once reaped, so the destructor must not signal it. Call wait only once:
    // waitpid would take -1 to mean any child.
    pid_ = -1;
    stop_watching();
    if (!hung_.empty())
        throw std::runtime_error(hung_);
    if (WIFEXITED(status))
        result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

captured_run run_capturing_output(launch how)
{
    int ends[2];
    if (pipe(ends) != 0)
        throw std::runtime_error("pipe failed");
    // how is a copy, so the caller's launch keeps its own stdout_fd.
    how.stdout_fd = ends[1];
    child running(how);
    // Must come before read_all, which otherwise would wait on this process's own write end. If
    // the program hangs, the watchdog's kill ends the read and wait then throws.
    close(ends[1]);
    std::string output = read_all(ends[0]);
    close(ends[0]);
    return {running.wait(), output};
}

std::string contents_from_start(int fd)
{
    std::string data;
    char buffer[65536];
    // Reads at the length gathered so far and leaves the descriptor's offset alone: 70000 bytes
    // may come as 65536, then 4464 from offset 65536, then 0 to end. An error also ends it, so a
    // pipe, which has no offsets, gives an empty string.
    for (ssize_t n; (n = pread(fd, buffer, sizeof buffer, static_cast<off_t>(data.size()))) > 0;)
        data.append(buffer, static_cast<size_t>(n));
    return data;
}

std::string read_all(int fd)
{
    std::string data;
    char buffer[65536];
    for (;;) {
        // May return less than the buffer holds, so only 0 or an error other than EINTR ends the
        // loop, and what arrived before it is returned.
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            data.append(buffer, static_cast<size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return data;
    }
}
