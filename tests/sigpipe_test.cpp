// A pipe or socket whose reader has gone ends the program by SIGPIPE, as it
// would any command in a pipeline, whatever SIGPIPE state it inherited.

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "checked.h"
#include "child.h"

namespace {

struct readerless {
    const char* name;
    int (*open)();  // returns the writing end, its reader already closed
};

void PrintTo(const readerless& value, std::ostream* out)
{
    *out << value.name;
}

const readerless readerless_outputs[] = {
    {"pipe",
     [] {
         int ends[2];
         checked(pipe(ends), "pipe");
         checked(close(ends[0]), "close");
         return ends[1];
     }},
    {"stream_socket",
     [] {
         int ends[2];
         checked(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), "socketpair");
         checked(close(ends[0]), "close");
         return ends[1];
     }},
};

struct inherited_sigpipe {
    const char* name;
    bool ignored;
    bool blocked;
};

void PrintTo(const inherited_sigpipe& value, std::ostream* out)
{
    *out << value.name;
}

const inherited_sigpipe inherited_states[] = {
    {"default", false, false},
    {"ignored", true, false},
    {"blocked", false, true},
    {"ignored_and_blocked", true, true},
};

class reader_gone : public testing::TestWithParam<std::tuple<readerless, inherited_sigpipe>> {};

TEST_P(reader_gone, ends_by_sigpipe)
{
    auto [output, state] = GetParam();
    int out = output.open();
    ASSERT_GE(out, 0);
    outcome result = run(launch{.stdout_fd = out, .ignore_sigpipe = state.ignored, .block_sigpipe = state.blocked});
    checked(close(out), "close");

    EXPECT_EQ(result.signal, SIGPIPE);
    EXPECT_EQ(result.exit_code, std::nullopt);
    EXPECT_EQ(result.standard_error, "");
}

INSTANTIATE_TEST_SUITE_P(outputs_and_states, reader_gone,
                         testing::Combine(testing::ValuesIn(readerless_outputs), testing::ValuesIn(inherited_states)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_sigpipe_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
