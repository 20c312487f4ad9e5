// A standard output left in non-blocking mode by the caller, and full when the
// line is written: the program sleeps until the reader makes room, then writes
// the whole line and exits 0.

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "checked.h"
#include "child.h"

namespace {

// The first field of /proc/PID/syscall: the number of the system call the
// process is blocked in, or "running".
std::string current_syscall(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    std::string number;
    file >> number;
    return number;
}

char process_state(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(file, line);
    auto after_name = line.rfind(')');
    return after_name + 2 < line.size() ? line[after_name + 2] : '?';
}

TEST(nonblocking_output, full_pipe_is_waited_on_not_spun_on)
{
    int ends[2];
    checked(pipe2(ends, O_NONBLOCK), "pipe2");
    std::string filler(4096, 'x');
    size_t filled = 0;
    for (ssize_t n; (n = write(ends[1], filler.data(), filler.size())) > 0 || (n < 0 && errno == EINTR);)
        filled += n > 0 ? static_cast<size_t>(n) : 0;
    ASSERT_EQ(errno, EAGAIN);
    for (ssize_t n; (n = write(ends[1], filler.data(), 1)) > 0;)
        filled += 1;

    child program(launch{.stdout_fd = ends[1]});
    checked(close(ends[1]), "close");

    // Asleep in the wait, not returning to retry the write. An emulator makes
    // the program's wait as a ppoll of its own.
    const std::set<std::string> waits{std::to_string(SYS_poll), std::to_string(SYS_ppoll)};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!waits.count(current_syscall(program.pid())) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(waits.count(current_syscall(program.pid()))) << "in system call " << current_syscall(program.pid());
    EXPECT_EQ(process_state(program.pid()), 'S');

    int flags = checked(fcntl(ends[0], F_GETFL), "fcntl");
    checked(fcntl(ends[0], F_SETFL, flags & ~O_NONBLOCK), "fcntl");
    std::string received = read_all(ends[0]);
    close(ends[0]);
    outcome result = program.wait();

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.standard_error, "");
    ASSERT_EQ(received.size(), filled + greeting.size());
    EXPECT_EQ(received.substr(filled), greeting);
}

} // namespace
