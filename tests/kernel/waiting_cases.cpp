// A non-blocking pipe that is full when the line is written: the program
// sleeps in its wait, not spinning, through a stop and a continue, and writes
// the whole line once there is room for it. The pipe is filled until it takes
// no more, whatever its capacity on this kernel's page size.

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <time.h>

#include <string>

#include "case.h"
#include "descriptors.h"
#include "hello_process.h"
#include "process_state.h"

namespace {

void pause_seconds(double seconds)
{
    const auto whole = static_cast<time_t>(seconds);
    const timespec pause{whole, static_cast<long>((seconds - static_cast<double>(whole)) * 1e9)};
    nanosleep(&pause, nullptr);
}

// hello started on a non-blocking pipe filled until it takes no more, and
// asleep in its wait; the test holds the reading end alone.
struct WaitingOnFullPipe {
    explicit WaitingOnFullPipe(const Setting& setting)
        : output(make_pipe(O_NONBLOCK)), filler(fill(output.write.get())), hello(setting, output.write.get())
    {
        output.write.reset();
        await_waiting(hello, setting.deadline_seconds);
    }
    Pipe output;
    size_t filler;
    HelloProcess hello;
};

// The filler first, then the line, whole: nothing lost, nothing mixed.
void expect_filler_then_line(const std::string& received, size_t filler)
{
    require(received.size() == filler + greeting.size(),
            "the pipe received " + std::to_string(received.size()) + " bytes after " + std::to_string(filler) +
                " of filler, expected " + std::to_string(filler + greeting.size()) + ", ending " +
                quoted(received.substr(received.size() > 20 ? received.size() - 20 : 0)));
    require(received.find_first_not_of('x') == filler,
            "the filler is not followed by the line: " + quoted(received.substr(filler > 10 ? filler - 10 : 0)));
    require(received.substr(filler) == greeting, "the line arrived as " + quoted(received.substr(filler)));
}

std::string full_pipe_drained_later(const Setting& setting)
{
    WaitingOnFullPipe waiting(setting);
    Pipe& output = waiting.output;
    const size_t filler = waiting.filler;
    HelloProcess& hello = waiting.hello;
    pause_seconds(0.2);
    require(process_state(hello.pid()) == 'S', "hello left its wait with no room: " + describe_process(hello.pid()));
    set_nonblocking(output.read.get(), false);
    const std::string received = read_to_end(output.read.get(), setting.deadline_seconds);
    expect_exit(hello.finish(), 0);
    expect_filler_then_line(received, filler);
    return "the pipe was full at " + std::to_string(filler) + " bytes";
}

// Stopped and continued while the pipe is still full, it goes back to its
// wait; stopped again and the pipe drained meanwhile, it writes nothing until
// it is continued, then the line.
std::string stopped_and_continued_while_waiting(const Setting& setting)
{
    WaitingOnFullPipe waiting(setting);
    Pipe& output = waiting.output;
    const size_t filler = waiting.filler;
    HelloProcess& hello = waiting.hello;

    checked(kill(hello.pid(), SIGSTOP), "kill SIGSTOP");
    await_stopped(hello, setting.deadline_seconds);
    checked(kill(hello.pid(), SIGCONT), "kill SIGCONT");
    await_waiting(hello, setting.deadline_seconds);

    checked(kill(hello.pid(), SIGSTOP), "kill SIGSTOP");
    await_stopped(hello, setting.deadline_seconds);
    std::string received = read_available(output.read.get());
    require(received.size() == filler && received.find_first_not_of('x') == std::string::npos,
            "draining the pipe of its " + std::to_string(filler) + " bytes of filler gave " +
                std::to_string(received.size()) + " bytes");
    pause_seconds(0.1);
    const std::string while_stopped = read_available(output.read.get());
    require(while_stopped.empty(), "a stopped hello wrote " + quoted(while_stopped));
    checked(kill(hello.pid(), SIGCONT), "kill SIGCONT");

    set_nonblocking(output.read.get(), false);
    received += read_to_end(output.read.get(), setting.deadline_seconds);
    expect_exit(hello.finish(), 0);
    expect_filler_then_line(received, filler);
    return {};
}

// The reader takes one byte at a time, 13 in half a second: there is never
// room for the whole line, which a pipe writes at once or not at all. Linux
// wakes the program only when a write of the line fits; a kernel that wakes
// it earlier must not make it spin. A spin takes nearly all of the wait
// (0.49 s of it, seen under gVisor); the sleeps between tries take a few
// milliseconds, and under ptrace on a loaded machine some tens of them. The
// bound, half the wait, tells the two apart and is not a measure of speed.
constexpr double cpu_bound_seconds = 0.25;

std::string cpu_time(double seconds)
{
    char text[32];
    snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

std::string room_for_fewer_bytes_than_the_line(const Setting& setting)
{
    WaitingOnFullPipe waiting(setting);
    Pipe& output = waiting.output;
    const size_t filler = waiting.filler;
    HelloProcess& hello = waiting.hello;
    // Counted over the wait alone: the exec and start-up before it take a
    // good part of the bound on a slow emulated processor.
    const double cpu_before = cpu_seconds_so_far(hello.pid());

    std::string received;
    for (size_t room = 1; room < greeting.size(); ++room) {
        pause_seconds(0.5 / static_cast<double>(greeting.size() - 1));
        received += read_exactly(output.read.get(), 1, setting.deadline_seconds);
        const char state = process_state(hello.pid());
        require(state != 'Z' && state != '?', "hello ended with room for only " + std::to_string(room) + " bytes");
    }
    const double cpu_after = cpu_seconds_so_far(hello.pid());
    require(cpu_before >= 0 && cpu_after >= 0, "cannot read hello's processor time from /proc/PID/stat");
    const double cpu_in_wait = cpu_after - cpu_before;
    set_nonblocking(output.read.get(), false);
    received += read_to_end(output.read.get(), setting.deadline_seconds);
    const Ending ending = hello.finish();
    expect_exit(ending, 0);
    expect_filler_then_line(received, filler);
    require(cpu_in_wait <= cpu_bound_seconds,
            "hello used " + cpu_time(cpu_in_wait) +
                " of processor time while its output had room for fewer than 14 bytes for 0.5 s");
    return cpu_time(cpu_in_wait) + " of processor time over the 0.5 s wait, " + cpu_time(ending.cpu_seconds) +
           " in all";
}

} // namespace

std::vector<Case> waiting_cases()
{
    return {
        {"full_pipe_drained_later", full_pipe_drained_later},
        {"stopped_and_continued_while_waiting", stopped_and_continued_while_waiting},
        {"room_for_fewer_bytes_than_the_line", room_for_fewer_bytes_than_the_line},
    };
}
