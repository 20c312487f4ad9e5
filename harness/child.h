// Starts the program under test as a real process, with the standard streams,
// arguments, environment and signal state a caller chose, and reports how it
// ended and what it wrote to standard error.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "target.h"

inline constexpr int closed = -1;

// How long a run may take before it is taken for hung: a run of the program
// takes milliseconds, but one under an emulator, a debugger or valgrind many
// times longer.
inline std::chrono::seconds default_deadline()
{
    return std::chrono::seconds(under_test().emulated() ? 30 : 10);
}

struct launch {
    int stdin_fd = closed;
    int stdout_fd = closed;
    // argv[0] first; nullopt starts the process with no argv at all. The
    // program under test is started through its emulator where it has one,
    // which then gives it argv[0] itself.
    std::optional<std::vector<std::string>> argv = std::vector<std::string>{under_test().program};
    std::vector<std::string> env = {};
    bool ignore_sigpipe = false;
    bool block_sigpipe = false;
    // A limit on the size of files the program writes, with SIGXFSZ
    // ignored, so that a write past it fails with EFBIG.
    std::optional<unsigned long> file_size_limit = std::nullopt;
    // Runs the program where only execve, and write to fd 1 and exit_group,
    // are allowed; any other system call kills it with SIGSYS.
    bool write_and_exit_only = false;
    // A system call of the program's own processor (its AUDIT_ARCH_ value
    // and number) that a seccomp filter answers with an errno value instead
    // of running it, as a kernel that lacks it, or a container's profile,
    // would. All others run. Only a program run natively meets it: under an
    // emulator, it would meet the emulator's host calls.
    struct refused_call {
        std::uint32_t arch;
        int number;
        int error;
    };
    std::optional<refused_call> refused = std::nullopt;
    // Runs the program itself even where it has an emulator, where this
    // kernel can run it (an i386 program on amd64).
    bool natively = false;
    // Stops the child before exec for the tracer (tracer.h) to take over.
    bool traced = false;
    std::string program = under_test().program;
    // A process still running this long after it started is killed, and
    // waiting for it fails, naming the system call it was blocked in.
    std::chrono::seconds deadline = default_deadline();
};

struct outcome {
    std::optional<int> exit_code;  // set when the process exited
    std::optional<int> signal;     // set when a signal ended it
    std::string standard_error;
};

class child {
public:
    explicit child(const launch& how);
    ~child();
    child(const child&) = delete;
    child& operator=(const child&) = delete;

    pid_t pid() const { return pid_; }
    // Waits for the process to end; throws std::runtime_error if it had to
    // be killed at its deadline.
    outcome wait();

private:
    void kill_at(std::chrono::seconds deadline);
    void stop_watching();

    pid_t pid_ = -1;
    int stderr_reader_ = -1;
    std::string name_;
    int pidfd_ = -1;          // refers to the process even once its id is reused
    std::thread watchdog_;    // kills it at its deadline
    std::string hung_;        // why it was killed, if it was
};

// The system call that the process or thread whose /proc/.../syscall file
// this is was blocked in: its name where it is one a hung run is found in,
// else its number. The host's, which under an emulator are the emulator's.
std::string blocked_call(const std::string& syscall_file);

// Whether this process may give a child a seccomp filter of its own (as
// write_and_exit_only and refused do): false where the kernel has none, or a
// filter of this process's forbids it. Found by trying.
bool filtering_permitted();

inline outcome run(const launch& how)
{
    return child(how).wait();
}

struct captured_run {
    outcome result;
    std::string output;  // what the program wrote to standard output
};

// Runs the program with standard output on a pipe (how.stdout_fd is set to
// it) and collects what arrives there.
captured_run run_capturing_output(launch how);

// What the program must write, byte for byte.
inline const std::string greeting = "Hello, World!\n";

// Reads fd until end of file (or EIO, which a terminal's master side reports
// once the other side has gone).
std::string read_all(int fd);

// What the file open at fd holds, from its first byte, whatever its offset.
std::string contents_from_start(int fd);
