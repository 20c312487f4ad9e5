/*
 * Starts the program in a known state and turns its end into an Ending that cases can check. The
 * constructor forks with two pipes: one carries standard error, the other an errno if the exec
 * fails. next_status polls for a change of state and records an ending with its resource use;
 * finish repeats it until the process has ended, then reads both pipes. The expect functions
 * compare the result and throw on a mismatch.
 */
#include "hello_process.h"

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "process_state.h"

std::string signal_name(int signal)
{
    const char* name = sigabbrev_np(signal);
    return name ? std::string("SIG") + name : "signal " + std::to_string(signal);
}

std::string describe(const Ending& ending)
{
    return ending.exited ? "exit " + std::to_string(ending.code) : "killed by " + signal_name(ending.signal);
}

namespace {

// In the child, between fork and exec: no allocation, no exceptions.
[[noreturn]] void become_hello(const Setting& setting, int standard_output, int standard_error,
                               int exec_error, const std::function<void()>& in_child)
{
    // A blocked mask and ignored signals would pass through the exec, so both are reset here.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signal = 1; signal < NSIG; ++signal)
        ::signal(signal, SIG_DFL);

    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0 && null != 0) {
        dup2(null, 0);
        close(null);
    } else if (null < 0) {
        close(0);
    }
    // Every descriptor handed over is above 2 (the driver keeps 0, 1 and 2
    // open), so dup2 never meets one already in place.
    if (standard_output == closed_output)
        close(1);
    else
        dup2(standard_output, 1);
    dup2(standard_error, 2);
    // Runs after signals and descriptors are in place, so that nothing here undoes what the case
    // sets.
    if (in_child)
        in_child();

    char* const argv[] = {const_cast<char*>("hello"), nullptr};
    char* const envp[] = {nullptr};
    execve(setting.hello.c_str(), argv, envp);
    const int error = errno;
    // Reached only when execve failed. On success the close-on-exec pipe closes with nothing
    // written, and finish reads end of file.
    ssize_t ignored = write(exec_error, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

} // namespace

// Keeps only a reference to the setting, which must outlive this object.
HelloProcess::HelloProcess(const Setting& setting, int standard_output, std::function<void()> in_child)
    : setting_(setting)
{
    // Both pipes are local, so the parent's write ends close when the constructor returns; held
    // open, they would keep end of file from ever coming.
    Pipe error_pipe = make_pipe();
    Pipe exec_pipe = make_pipe();
    pid_ = static_cast<pid_t>(checked(fork(), "fork"));
    if (pid_ == 0)
        become_hello(setting, standard_output, error_pipe.write.get(), exec_pipe.write.get(), in_child);
    standard_error_ = std::move(error_pipe.read);
    exec_error_ = std::move(exec_pipe.read);
}

HelloProcess::~HelloProcess()
{
    // Once the ending has been collected, the pid may belong to another process and must not be
    // signalled.
    if (!ended_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        int status;
        while (waitpid(pid_, &status, __WALL) < 0 && errno == EINTR) {
        }
    }
}

int HelloProcess::next_status(double deadline_seconds)
{
    require(!ended_, "waited for a process that has already ended");
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration<double>(deadline_seconds);
    long pause_ns = 100000;
    for (;;) {
        int status = 0;
        const pid_t got = wait4(pid_, &status, WNOHANG | __WALL, &usage_);
        if (got < 0 && errno == EINTR)
            continue;
        checked(got, "wait4");
        if (got == pid_) {
            // A stop is returned too, but leaves ended_ false, so that the process can be waited
            // for again.
            if (WIFEXITED(status) || WIFSIGNALED(status)) {
                ended_ = true;
                status_ = status;
            }
            return status;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            const std::string where = describe_process(pid_);
            fail("timed out after " + std::to_string(static_cast<int>(deadline_seconds)) +
                 " s: hello is still running (" + where + ")");
        }
        const timespec pause{0, pause_ns};
        nanosleep(&pause, nullptr);
        // A short run is noticed early and a long one costs little: the pauses are 0.1, 0.2, 0.4
        // ms and so on to 6.4 ms, then 10 ms each.
        pause_ns = pause_ns * 2 > 10000000 ? 10000000 : pause_ns * 2;
    }
}

Ending HelloProcess::finish()
{
    // Each round gets the full deadline anew, and a stop is passed over without resuming the
    // process.
    while (!ended_)
        next_status(setting_.deadline_seconds);
    int error = 0;
    ssize_t got;
    while ((got = read(exec_error_.get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof error))
        fail("cannot start " + setting_.hello + ": " + error_name(error));

    Ending ending;
    ending.exited = WIFEXITED(status_);
    ending.code = ending.exited ? WEXITSTATUS(status_) : 0;
    ending.signal = WIFSIGNALED(status_) ? WTERMSIG(status_) : 0;
    // User and system time together: 1 s and 250000 microseconds make 1.25.
    ending.cpu_seconds = static_cast<double>(usage_.ru_utime.tv_sec + usage_.ru_stime.tv_sec) +
                         static_cast<double>(usage_.ru_utime.tv_usec + usage_.ru_stime.tv_usec) / 1e6;
    ending.standard_error = read_to_end(standard_error_.get(), setting_.deadline_seconds);
    return ending;
}

namespace {

void expect_quiet(const Ending& ending)
{
    require(ending.standard_error.empty(),
            describe(ending) + ", but wrote to standard error: " + quoted(ending.standard_error));
}

} // namespace

// The ending is checked before standard error, so a wrong ending is what the failure names first.
void expect_exit(const Ending& ending, int code)
{
    require(ending.exited && ending.code == code, describe(ending) + ", expected exit " + std::to_string(code));
    expect_quiet(ending);
}

void expect_killed_by(const Ending& ending, int signal)
{
    require(!ending.exited && ending.signal == signal,
            describe(ending) + ", expected killed by " + signal_name(signal));
    expect_quiet(ending);
}
