// Whatever kind of file standard output is, it receives the line, byte for
// byte, and the program exits 0 having written nothing to standard error.

#include <fcntl.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "checked.h"
#include "child.h"

namespace {

// A standard output for the program: the descriptor to hand it, and how to
// read back what it received once the program has ended and the descriptor
// is closed on this side.
struct sink {
    int for_program = closed;
    std::function<std::string()> received;
};

struct output_kind {
    const char* name;
    sink (*open)();
};

void PrintTo(const output_kind& value, std::ostream* out)
{
    *out << value.name;
}

sink regular_file()
{
    char path[] = "/tmp/hello-output-XXXXXX";
    int fd = checked(mkstemp(path), "mkstemp");
    int for_program = checked(open(path, O_WRONLY), "open");
    checked(unlink(path), "unlink");
    return {for_program, [fd] {
                std::string data = contents_from_start(fd);
                close(fd);
                return data;
            }};
}

// Reads what arrived at fd up to end of file, and closes it.
std::function<std::string()> read_to_end(int fd)
{
    return [fd] {
        std::string data = read_all(fd);
        close(fd);
        return data;
    };
}

sink pipe_sink()
{
    int ends[2];
    checked(pipe(ends), "pipe");
    return {ends[1], read_to_end(ends[0])};
}

sink stream_socket()
{
    int ends[2];
    checked(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), "socketpair");
    return {ends[1], read_to_end(ends[0])};
}

// Each write request on a SOCK_SEQPACKET socket arrives as one message, so
// what is received shows how the line was written: one message of 14 bytes.
sink seqpacket_socket()
{
    int ends[2];
    checked(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), "socketpair");
    return {ends[1], [fd = ends[0]] {
                std::string first(64, '\0');
                ssize_t n = recv(fd, first.data(), first.size(), MSG_DONTWAIT);
                first.resize(n > 0 ? static_cast<size_t>(n) : 0);
                char rest;
                // Any second message (a line split over two requests) is
                // reported after the first, marked, so the comparison fails.
                if (recv(fd, &rest, 1, MSG_DONTWAIT) > 0)
                    first += "<second message>";
                close(fd);
                return first;
            }};
}

// A terminal in raw mode, so that the line discipline passes the bytes through
// as they were written.
sink terminal()
{
    int master = -1, replica = -1;
    termios raw{};
    cfmakeraw(&raw);
    checked(openpty(&master, &replica, nullptr, &raw, nullptr), "openpty");
    return {replica, read_to_end(master)};
}

const output_kind output_kinds[] = {
    {"regular_file", regular_file},
    {"pipe", pipe_sink},
    {"stream_socket", stream_socket},
    {"seqpacket_socket", seqpacket_socket},
    {"terminal", terminal},
};

class output : public testing::TestWithParam<output_kind> {};

TEST_P(output, receives_exactly_the_line)
{
    sink out = GetParam().open();
    ASSERT_GE(out.for_program, 0);
    child program(launch{.stdout_fd = out.for_program});
    checked(close(out.for_program), "close");
    outcome result = program.wait();

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.standard_error, "");
    EXPECT_EQ(out.received(), greeting);
}

INSTANTIATE_TEST_SUITE_P(kinds, output, testing::ValuesIn(output_kinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(output, appends_to_a_file_opened_for_appending)
{
    char path[] = "/tmp/hello-append-XXXXXX";
    int fd = checked(mkstemp(path), "mkstemp");
    ASSERT_EQ(checked(write(fd, "earlier\n", 8), "write"), 8);
    int appending = checked(open(path, O_WRONLY | O_APPEND), "open");
    checked(unlink(path), "unlink");
    outcome result = run(launch{.stdout_fd = appending});
    checked(close(appending), "close");

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(contents_from_start(fd), "earlier\n" + greeting);
    close(fd);
}

// Many instances writing into one pipe at once: each line arrives whole,
// because each is one request that the pipe takes atomically.
TEST(output, concurrent_instances_never_interleave)
{
    constexpr int instances = 64;
    int ends[2];
    checked(pipe(ends), "pipe");
    std::vector<std::unique_ptr<child>> children;
    for (int i = 0; i < instances; ++i)
        children.push_back(std::make_unique<child>(launch{.stdout_fd = ends[1]}));
    checked(close(ends[1]), "close");
    std::string received = read_all(ends[0]);
    close(ends[0]);
    for (auto& c : children)
        EXPECT_EQ(c->wait().exit_code, 0);

    std::string expected;
    for (int i = 0; i < instances; ++i)
        expected += greeting;
    EXPECT_EQ(received, expected);
}

} // namespace
