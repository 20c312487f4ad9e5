// A line that cannot be written is reported by exit status 1, and by nothing
// on standard error.

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "checked.h"
#include "child.h"

namespace {

struct unwritable {
    const char* name;
    int (*open)();
};

void PrintTo(const unwritable& value, std::ostream* out)
{
    *out << value.name;
}

const unwritable unwritables[] = {
    {"closed", [] { return closed; }},
    {"full_device", [] { return checked(open("/dev/full", O_WRONLY), "open"); }},
    {"opened_read_only", [] { return checked(open("/dev/null", O_RDONLY), "open"); }},
    {"hung_up_terminal", // EIO: the terminal's other side has gone
     [] {
         int master = -1, replica = -1;
         checked(openpty(&master, &replica, nullptr, nullptr, nullptr), "openpty");
         checked(close(master), "close");
         return replica;
     }},
};

class failure : public testing::TestWithParam<unwritable> {};

TEST_P(failure, exits_1_and_says_nothing)
{
    int out = GetParam().open();
    outcome result = run(launch{.stdout_fd = out});
    if (out != closed)
        checked(close(out), "close");

    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.signal, std::nullopt);
    EXPECT_EQ(result.standard_error, "");
}

// The file takes the first five bytes, and the write of the rest fails
// (EFBIG): a line cut short is as lost as one never written.
TEST(failure, line_cut_short_exits_1)
{
    char path[] = "/tmp/hello-limited-XXXXXX";
    int fd = checked(mkstemp(path), "mkstemp");
    checked(unlink(path), "unlink");
    outcome result = run(launch{.stdout_fd = fd, .file_size_limit = 5});

    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.standard_error, "");
    EXPECT_EQ(contents_from_start(fd), "Hello");
    close(fd);
}

INSTANTIATE_TEST_SUITE_P(outputs, failure, testing::ValuesIn(unwritables),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
