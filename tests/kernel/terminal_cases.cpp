// Terminals: the console, a pseudo-terminal, and one whose other side has
// closed, where a write answers EIO and the program exits 1.

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "case.h"
#include "descriptors.h"
#include "hello_process.h"

namespace {

// Only where the driver's own output is the console, so that the line shows
// among the cases' lines: elsewhere the console is a machine's, not the test's.
std::string console_takes_the_line(const Setting& setting)
{
    if (!setting.console_is_output)
        skip("the driver's standard output is not /dev/console; writing to this machine's console would "
             "disturb it");
    Fd console(open("/dev/console", O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (console.get() < 0)
        fail("cannot open /dev/console: " + error_name(errno));
    HelloProcess hello(setting, console.get());
    expect_exit(hello.finish(), 0);
    return {};
}

struct Terminal {
    Fd master;
    Fd replica;
};

// A pseudo-terminal in raw mode, so that the bytes the replica is given are
// the bytes the master reads.
Terminal open_terminal()
{
    Terminal terminal;
    terminal.master = Fd(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (terminal.master.get() < 0)
        fail("posix_openpt failed: " + error_name(errno));
    checked(grantpt(terminal.master.get()), "grantpt");
    checked(unlockpt(terminal.master.get()), "unlockpt");
    const char* name = ptsname(terminal.master.get());
    require(name != nullptr, "ptsname failed: " + error_name(errno));
    terminal.replica = Fd(open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (terminal.replica.get() < 0)
        fail(std::string("cannot open ") + name + ": " + error_name(errno));
    termios raw;
    checked(tcgetattr(terminal.replica.get(), &raw), "tcgetattr");
    cfmakeraw(&raw);
    checked(tcsetattr(terminal.replica.get(), TCSANOW, &raw), "tcsetattr");
    return terminal;
}

std::string pty_takes_the_line(const Setting& setting)
{
    Terminal terminal = open_terminal();
    HelloProcess hello(setting, terminal.replica.get());
    expect_exit(hello.finish(), 0);
    // The replica stays open here, so the master reads the line, not EIO.
    const std::string received = read_exactly(terminal.master.get(), greeting.size(), setting.deadline_seconds);
    require(received == greeting, "the terminal received " + quoted(received));
    set_nonblocking(terminal.master.get(), true);
    const std::string more = read_available(terminal.master.get());
    require(more.empty(), "the terminal received more after the line: " + quoted(more));
    return {};
}

std::string hung_up_pty_exits_1(const Setting& setting) // EIO
{
    Terminal terminal = open_terminal();
    terminal.master.reset();
    // Linux hangs the replica up when the master closes; a kernel that
    // does not (gVisor takes such a write) gives the program no EIO.
    if (write(terminal.replica.get(), "\n", 1) == 1)
        skip("this kernel does not hang a pseudo-terminal up when its master closes: a write to it succeeds");
    HelloProcess hello(setting, terminal.replica.get());
    expect_exit(hello.finish(), 1);
    return {};
}

} // namespace

std::vector<Case> terminal_cases()
{
    return {
        {"console", console_takes_the_line},
        {"pty", pty_takes_the_line},
        {"hung_up_pty", hung_up_pty_exits_1},
    };
}
