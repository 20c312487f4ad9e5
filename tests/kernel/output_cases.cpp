// Standard outputs that take the line or refuse it: the line arrives exactly
// where there is room for it (exit 0), and the program exits 1 where it cannot
// be written, saying nothing.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include "case.h"
#include "descriptors.h"
#include "hello_process.h"

namespace {

std::string pipe_takes_the_line(const Setting& setting)
{
    Pipe output = make_pipe();
    HelloProcess hello(setting, output.write.get());
    output.write.reset();
    const std::string received = read_to_end(output.read.get(), setting.deadline_seconds);
    expect_exit(hello.finish(), 0);
    require(received == greeting, "the pipe received " + quoted(received));
    return {};
}

// Written at the descriptor's offset, after what the file held: the program
// writes where it was handed the file, not at offset 0.
std::string regular_file_takes_the_line(const Setting& setting)
{
    const std::string before = "before\n";
    Fd file = make_scratch_file(setting.scratch);
    require(write(file.get(), before.data(), before.size()) == static_cast<ssize_t>(before.size()),
            "cannot write the file's first line");
    HelloProcess hello(setting, file.get());
    expect_exit(hello.finish(), 0);
    const std::string content = file_content(file.get());
    require(content == before + greeting, "the file holds " + quoted(content));
    return {};
}

Fd open_device(const char* path, int flags)
{
    const int fd = open(path, flags | O_CLOEXEC);
    if (fd < 0)
        fail(std::string("cannot open ") + path + ": " + error_name(errno));
    return Fd(fd);
}

std::string dev_null_takes_the_line(const Setting& setting)
{
    Fd null = open_device("/dev/null", O_WRONLY);
    HelloProcess hello(setting, null.get());
    expect_exit(hello.finish(), 0);
    return {};
}

std::string dev_full_exits_1(const Setting& setting) // ENOSPC
{
    Fd full = open_device("/dev/full", O_WRONLY);
    HelloProcess hello(setting, full.get());
    expect_exit(hello.finish(), 1);
    return {};
}

std::string closed_output_exits_1(const Setting& setting) // EBADF
{
    HelloProcess hello(setting, closed_output);
    expect_exit(hello.finish(), 1);
    return {};
}

std::string read_only_output_exits_1(const Setting& setting) // EBADF
{
    Fd file = make_scratch_file(setting.scratch);
    const std::string path = "/proc/self/fd/" + std::to_string(file.get());
    Fd read_only(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (read_only.get() < 0)
        fail("cannot open the file again for reading: " + error_name(errno));
    HelloProcess hello(setting, read_only.get());
    expect_exit(hello.finish(), 1);
    const std::string content = file_content(file.get());
    require(content.empty(), "the file opened for reading holds " + quoted(content));
    return {};
}

// A file size limit of 7 bytes: the first write takes "Hello, " and the
// second, past the limit, fails with EFBIG and raises SIGXFSZ.
constexpr rlim_t size_limit = 7;

std::string past_file_size_limit(const Setting& setting, bool ignore_sigxfsz)
{
    Fd file = make_scratch_file(setting.scratch);
    HelloProcess hello(setting, file.get(), [ignore_sigxfsz] {
        const rlimit limit{size_limit, size_limit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(126);
        if (ignore_sigxfsz)
            signal(SIGXFSZ, SIG_IGN);
    });
    const Ending ending = hello.finish();
    require(!(ending.exited && ending.code == 126), "cannot set RLIMIT_FSIZE in the child");
    if (ignore_sigxfsz)
        expect_exit(ending, 1);
    else
        expect_killed_by(ending, SIGXFSZ);
    const std::string content = file_content(file.get());
    require(content == greeting.substr(0, size_limit), "the file holds " + quoted(content));
    return {};
}

std::string file_size_limit_sigxfsz_ignored(const Setting& setting)
{
    return past_file_size_limit(setting, true);
}

std::string file_size_limit_sigxfsz_default(const Setting& setting)
{
    return past_file_size_limit(setting, false);
}

} // namespace

std::vector<Case> output_cases()
{
    return {
        {"pipe", pipe_takes_the_line},
        {"regular_file", regular_file_takes_the_line},
        {"dev_null", dev_null_takes_the_line},
        {"dev_full", dev_full_exits_1},
        {"closed", closed_output_exits_1},
        {"read_only", read_only_output_exits_1},
        {"file_size_limit_sigxfsz_ignored", file_size_limit_sigxfsz_ignored},
        {"file_size_limit_sigxfsz_default", file_size_limit_sigxfsz_default},
    };
}
