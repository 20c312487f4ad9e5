// The program under test as a real process: started with the standard output
// a case hands it, standard input from /dev/null, standard error a pipe of its
// own, every signal at its default and none blocked, an empty environment;
// then whatever the case sets in the child before the exec (a signal ignored,
// a limit, tracing). Its ending is awaited within a deadline.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <string>

#include "case.h"
#include "descriptors.h"

inline const std::string greeting = "Hello, World!\n";
// The standard output that a case hands over as closed.
constexpr int closed_output = -1;

struct Ending {
    bool exited = false;
    int code = 0;   // exit status, when exited
    int signal = 0; // the signal that ended it, otherwise
    double cpu_seconds = 0;
    std::string standard_error;
};
// "exit 1", "killed by SIGPIPE"
std::string describe(const Ending&);
std::string signal_name(int signal);

class HelloProcess {
public:
    HelloProcess(const Setting&, int standard_output, std::function<void()> in_child = {});
    ~HelloProcess(); // one not awaited is killed
    HelloProcess(const HelloProcess&) = delete;
    HelloProcess& operator=(const HelloProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The next wait status (an ending, or a stop under ptrace) within the
    // deadline; fails on a time-out, naming where the process was.
    int next_status(double deadline_seconds);
    bool ended() const { return ended_; }
    // Awaits the ending, then reads standard error to its end. Fails when the
    // exec failed or the deadline passed.
    Ending finish();

private:
    const Setting& setting_;
    pid_t pid_ = -1;
    Fd standard_error_;
    Fd exec_error_;
    bool ended_ = false;
    int status_ = 0;
    rusage usage_{};
};

// Fail unless the process ended so, with nothing on standard error.
void expect_exit(const Ending&, int code);
void expect_killed_by(const Ending&, int signal);
