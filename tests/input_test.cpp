// Nothing a caller passes in changes what the program does: not its
// arguments, not its environment, and not its standard input, which it never
// reads.

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "checked.h"
#include "child.h"

namespace {

struct caller {
    const char* name;
    std::optional<std::vector<std::string>> argv;
    std::vector<std::string> env;
};

void PrintTo(const caller& value, std::ostream* out)
{
    *out << value.name;
}

std::vector<std::string> many_arguments()
{
    std::vector<std::string> argv{under_test().program};
    for (int i = 0; i < 10000; ++i)
        argv.push_back("argument-" + std::to_string(i));
    return argv;
}

const caller callers[] = {
    {"no_arguments", std::vector<std::string>{under_test().program}, {}},
    {"help_and_version", std::vector<std::string>{under_test().program, "--help", "--version", "-h"}, {}},
    {"odd_bytes", std::vector<std::string>{under_test().program, "", "-", "--", "\xff\xfe", "%s%n"}, {}},
    {"ten_thousand_arguments", many_arguments(), {}},
    {"no_argv_at_all", std::nullopt, {}},
    {"locale_and_loader_variables",
     std::vector<std::string>{under_test().program},
     {"LANG=tr_TR.UTF-8", "LC_ALL=C.UTF-8", "LD_PRELOAD=/nonexistent.so", "LD_LIBRARY_PATH=/nonexistent",
      "POSIXLY_CORRECT=1", "MALLOC_CHECK_=3", "GLIBC_TUNABLES=glibc.malloc.check=3"}},
};

class input : public testing::TestWithParam<caller> {};

TEST_P(input, changes_nothing_and_stdin_stays_unread)
{
    if (!GetParam().argv && under_test().emulated())
        GTEST_SKIP() << "an emulator cannot start a program with no argv";
    const std::string waiting = "input that must stay where it is\n";
    int in[2];
    checked(pipe(in), "pipe");
    ASSERT_EQ(checked(write(in[1], waiting.data(), waiting.size()), "write"), static_cast<ssize_t>(waiting.size()));

    captured_run ran = run_capturing_output(launch{.stdin_fd = in[0], .argv = GetParam().argv, .env = GetParam().env});
    checked(close(in[1]), "close");

    EXPECT_EQ(ran.result.exit_code, 0);
    EXPECT_EQ(ran.result.standard_error, "");
    EXPECT_EQ(ran.output, greeting);
    EXPECT_EQ(read_all(in[0]), waiting);
    close(in[0]);
}

INSTANTIATE_TEST_SUITE_P(callers, input, testing::ValuesIn(callers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
