/*
 * Forks a child for the case, which sends its verdict back through a pipe as one letter, the text
 * and a NUL. The parent collects bytes until the NUL, end of file or the deadline, waits briefly
 * for the child's status, then kills the process group and reaps what remains. The letter picks
 * the result; without a whole verdict, the status tells whether a signal ended the child.
 */
#include "case_runner.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <exception>

#include "descriptors.h"
#include "hello_process.h"

namespace {

// In the case's process: its verdict as a letter and the text, ended by a
// NUL, since a process the case started may still hold the pipe open.
[[noreturn]] void run_and_report(const Case& c, const Setting& setting, int report)
{
    std::string verdict;
    try {
        // The letter is there even when the note is empty, so a delivered verdict is never an
        // empty string.
        verdict = "o" + c.run(setting);
    } catch (const Failure& failure) {
        verdict = "F" + failure.reason;
    } catch (const Skipped& skipped) {
        verdict = "s" + skipped.reason;
    } catch (const std::exception& error) {
        verdict = std::string("F") + "unexpected exception: " + error.what();
    }
    verdict.push_back('\0');
    for (size_t at = 0; at < verdict.size();) {
        const ssize_t written = write(report, verdict.data() + at, verdict.size() - at);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        at += static_cast<size_t>(written);
    }
    // _exit skips the exit handlers and stream flushing that the fork copied from the driver.
    _exit(0);
}

// Kills what the case left (its process group) and reaps every child there
// is: the case's process, and orphans, which come to the driver as PID 1 or
// as a subreaper.
void clean_up(pid_t group)
{
    kill(-group, SIGKILL);
    // The kill reaches only members of the group; the limit keeps the loop from waiting forever
    // for a child that moved to another one.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        int status;
        const pid_t reaped = waitpid(-1, &status, WNOHANG | __WALL);
        if (reaped > 0 || (reaped < 0 && errno == EINTR))
            continue;
        if (reaped < 0 || std::chrono::steady_clock::now() >= give_up)
            return; // ECHILD: none left
        // Children still dying.
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
}

} // namespace

Verdict run_case(const Case& c, const Setting& setting, int deadline_seconds)
{
    Pipe report;
    try {
        report = make_pipe();
    } catch (const Failure& failure) {
        return {Verdict::failed, failure.reason};
    }
    const pid_t pid = fork();
    if (pid < 0)
        return {Verdict::failed, "fork failed: " + error_name(errno)};
    if (pid == 0) {
        setpgid(0, 0);
        report.read.reset();
        run_and_report(c, setting, report.write.get());
    }
    // Parent and child both set the group, so it exists whichever runs first and the kill in
    // clean_up finds it.
    setpgid(pid, pid);
    // Otherwise the parent's own write end would keep end of file from coming when the child dies
    // without a verdict.
    report.write.reset();

    std::string verdict;
    bool timed_out = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadline_seconds);
    for (;;) {
        using std::chrono::milliseconds;
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd readable{report.read.get(), POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        // A time-out or an interruption goes back to the top, where the time left is worked out
        // again.
        if (ready <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(report.read.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        verdict.append(buffer, static_cast<size_t>(got));
        if (verdict.find('\0') != std::string::npos)
            break;
    }
    const bool complete = verdict.find('\0') != std::string::npos;
    verdict = verdict.substr(0, verdict.find('\0'));

    int status = 0;
    pid_t ended = 0;
    if (!timed_out) {
        // The case has reported and exits; a moment for it to do so.
        for (int tries = 0; tries < 2000 && (ended = waitpid(pid, &status, WNOHANG)) == 0; ++tries) {
            // 2000 rounds of 1 ms give the child about two seconds.
            const timespec pause{0, 1000000};
            nanosleep(&pause, nullptr);
        }
    }
    // Comes after the wait above, since it reaps any child and would take the case's status with
    // it.
    clean_up(pid);

    if (timed_out)
        return {Verdict::failed, "timed out after " + std::to_string(deadline_seconds) + " s"};
    if (!complete || verdict.empty()) {
        if (ended == pid && WIFSIGNALED(status))
            return {Verdict::failed, "the case's process was killed by " + signal_name(WTERMSIG(status))};
        return {Verdict::failed, "the case's process ended without a verdict"};
    }
    const std::string text = verdict.substr(1);
    switch (verdict[0]) {
    case 'o':
        return {Verdict::passed, text};
    case 's':
        return {Verdict::skipped, text};
    default:
        return {Verdict::failed, text};
    }
}
