// The program as a real process, given answers by the kernel that no ordinary
// file gives on demand: short writes, interrupted calls, a full output, a
// write that takes nothing, errors, a failing wait, a reader that has gone.
// Each row is a sequence of answers and what must follow from them: how the
// process ends, the bytes that arrive, and the calls it made to get there.

#include <signal.h>

#include <cerrno>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "call_lines.h"
#include "child.h"
#include "environment.h"
#include "tracer.h"

namespace {

using enum traced_call;

std::string whole_line_write(long result)
{
    return write_text(0, greeting, greeting.size(), result);
}

// Thirteen requests each taking one byte, and the last byte taken by the
// fourteenth, each offering the rest of the line from where the last stopped.
std::vector<std::string> one_byte_per_request()
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < greeting.size(); ++at)
        lines.push_back(write_text(static_cast<long>(at), greeting.substr(at), greeting.size() - at, 1));
    return lines;
}

struct fault_case {
    const char* name = "";
    std::vector<rule> answers = {};
    std::optional<int> exit_code = std::nullopt;
    std::optional<int> signal = std::nullopt;
    std::string arrives = {};
    std::vector<std::string> calls = {};
    bool ignore_sigpipe = false;
    bool block_sigpipe = false;
};

void PrintTo(const fault_case& value, std::ostream* out)
{
    *out << value.name;
}

fault_case write_error(const char* name, int error)
{
    return {.name = name, .answers = {{write_to_stdout, fail(error), once}}, .exit_code = 1, .calls = {whole_line_write(-error)}};
}

// Every wait ends at once as if the output had room, and the output refuses
// the line so many times before it takes it, as gVisor does with a pipe that
// has a byte free: before each try after the first, a sleep, the first of a
// millisecond, each after it twice as long, up to a tenth of a second.
fault_case woken_without_room(const char* name, int refusals)
{
    fault_case row{.name = name,
                   .answers = {{write_to_stdout, fail(EAGAIN), times(refusals)}, {wait_until_writable, returns(1), always}},
                   .exit_code = 0,
                   .arrives = greeting};
    long long pause = 1;
    for (int refused = 0; refused < refusals; ++refused) {
        row.calls.push_back(whole_line_write(-EAGAIN));
        if (refused > 0) {
            row.calls.push_back("sleep(" + std::to_string(pause) + " ms) = 0");
            pause = std::min(2 * pause, 100ll);
        }
        row.calls.push_back("wait() = 1");
    }
    row.calls.push_back(whole_line_write(14));
    return row;
}

// The output refuses the line twice, with a wait that ends between, and the
// sleep before the second wait is answered so: whatever ends it (a signal,
// or an error, which nothing about the output means), the wait follows.
fault_case sleep_answered(const char* name, int error)
{
    return {.name = name,
            .answers = {{write_to_stdout, fail(EAGAIN), times(2)}, {wait_until_writable, returns(1), always},
                        {timed_sleep, fail(error), once}},
            .exit_code = 0,
            .arrives = greeting,
            .calls = {whole_line_write(-EAGAIN), "wait() = 1", whole_line_write(-EAGAIN),
                      "sleep(1 ms) = " + result_text(-error), "wait() = 1", whole_line_write(14)}};
}

fault_case reader_gone(const char* name, bool ignored, bool blocked)
{
    // The answer is the kernel's alone: no signal comes with it, so the one
    // that ends the process is the program's own.
    return {.name = name,
            .answers = {{write_to_stdout, fail(EPIPE), once}},
            .signal = SIGPIPE,
            .calls = {whole_line_write(-EPIPE)},
            .ignore_sigpipe = ignored,
            .block_sigpipe = blocked};
}

const fault_case fault_cases[] = {
    {.name = "no_answer_chosen",
     .answers = {},
     .exit_code = 0,
     .arrives = greeting,
     .calls = {whole_line_write(14)}},
    {.name = "short_write_resumed_where_it_stopped",
     .answers = {{write_to_stdout, shorten_to(5), once}},
     .exit_code = 0,
     .arrives = greeting,
     .calls = {whole_line_write(5), R"(write(@5, ", World!\n", 9) = 9)"}},
    {.name = "one_byte_taken_at_a_time",
     .answers = {{write_to_stdout, shorten_to(1), times(13)}},
     .exit_code = 0,
     .arrives = greeting,
     .calls = one_byte_per_request()},
    {.name = "interrupted_write_repeated",
     .answers = {{write_to_stdout, fail(EINTR), times(3)}},
     .exit_code = 0,
     .arrives = greeting,
     .calls = {whole_line_write(-EINTR), whole_line_write(-EINTR), whole_line_write(-EINTR), whole_line_write(14)}},
    {.name = "full_output_waited_on_until_writable",
     .answers = {{write_to_stdout, fail(EAGAIN), once}},
     .exit_code = 0,
     .arrives = greeting,
     .calls = {whole_line_write(-EAGAIN), "wait() = 1", whole_line_write(14)}},
    {.name = "interrupted_wait_then_the_write_again",
     .answers = {{write_to_stdout, fail(EAGAIN), once}, {wait_until_writable, fail(EINTR), once}},
     .exit_code = 0,
     .arrives = greeting,
     .calls = {whole_line_write(-EAGAIN), "wait() = -EINTR", whole_line_write(14)}},
    woken_without_room("woken_without_room_sleeps_between_tries", 4),
    woken_without_room("sleeps_grow_to_a_tenth_of_a_second", 10),
    // Bytes that go out end the sleeps: the next wait that ends without room
    // is followed by the shortest sleep again.
    {.name = "bytes_going_out_start_the_sleeps_again",
     .answers = {{write_to_stdout, fail(EAGAIN), times(3)},
                 {write_to_stdout, shorten_to(5), once},
                 {write_to_stdout, fail(EAGAIN), times(2)},
                 {wait_until_writable, returns(1), always}},
     .exit_code = 0,
     .arrives = greeting,
     .calls = {whole_line_write(-EAGAIN), "wait() = 1", whole_line_write(-EAGAIN), "sleep(1 ms) = 0", "wait() = 1",
               whole_line_write(-EAGAIN), "sleep(2 ms) = 0", "wait() = 1", whole_line_write(5),
               R"(write(@5, ", World!\n", 9) = -EAGAIN)", "wait() = 1", R"(write(@5, ", World!\n", 9) = -EAGAIN)",
               "sleep(1 ms) = 0", "wait() = 1", R"(write(@5, ", World!\n", 9) = 9)"}},
    // A wait cut short by a signal is no wake without room: the write that
    // follows and finds no room is followed by a wait, with no sleep first.
    {.name = "interrupted_wait_then_no_sleep",
     .answers = {{write_to_stdout, fail(EAGAIN), times(2)}, {wait_until_writable, fail(EINTR), once},
                 {wait_until_writable, returns(1), always}},
     .exit_code = 0,
     .arrives = greeting,
     .calls = {whole_line_write(-EAGAIN), "wait() = -EINTR", whole_line_write(-EAGAIN), "wait() = 1",
               whole_line_write(14)}},
    sleep_answered("interrupted_sleep_then_the_wait", EINTR),
    sleep_answered("failing_sleep_then_the_wait_no_memory", ENOMEM),
    sleep_answered("failing_sleep_then_the_wait_bad_address", EFAULT),
    // The sleep never gives up on the output: a reader gone during it still
    // ends the program by SIGPIPE.
    {.name = "reader_gone_after_a_sleep_sigpipe",
     .answers = {{write_to_stdout, fail(EAGAIN), times(2)}, {write_to_stdout, fail(EPIPE), once},
                 {wait_until_writable, returns(1), always}},
     .signal = SIGPIPE,
     .calls = {whole_line_write(-EAGAIN), "wait() = 1", whole_line_write(-EAGAIN), "sleep(1 ms) = 0", "wait() = 1",
               whole_line_write(-EPIPE)}},
    {.name = "write_taking_nothing_fails_at_once",
     .answers = {{write_to_stdout, returns(0), once}},
     .exit_code = 1,
     .calls = {whole_line_write(0)}},
    write_error("io_error_fails", EIO),
    write_error("no_space_fails", ENOSPC),
    write_error("quota_exceeded_fails", EDQUOT),
    // Every write finds the output full and every wait fails: the first
    // failing wait must end the run, not send the program back to write.
    {.name = "failing_wait_ends_the_run",
     .answers = {{write_to_stdout, fail(EAGAIN), always}, {wait_until_writable, fail(ENOMEM), always}},
     .exit_code = 1,
     .calls = {whole_line_write(-EAGAIN), "wait() = -ENOMEM"}},
    reader_gone("reader_gone_sigpipe_default", false, false),
    reader_gone("reader_gone_sigpipe_ignored", true, false),
    reader_gone("reader_gone_sigpipe_blocked", false, true),
    reader_gone("reader_gone_sigpipe_ignored_and_blocked", true, true),
};

class fault : public testing::TestWithParam<fault_case> {
protected:
    void SetUp() override
    {
        SKIP_IF_REFUSED(tracing_refused());
    }
};

TEST_P(fault, ends_as_the_answers_require)
{
    const fault_case& row = GetParam();
    traced_run run =
        run_traced(launch{.ignore_sigpipe = row.ignore_sigpipe, .block_sigpipe = row.block_sigpipe}, row.answers);

    EXPECT_FALSE(run.cut_off) << "still calling after " << call_limit << " calls: spinning";
    EXPECT_EQ(run.result.exit_code, row.exit_code);
    EXPECT_EQ(run.result.signal, row.signal);
    EXPECT_EQ(run.result.standard_error, "");
    EXPECT_EQ(run.output, row.arrives);
    EXPECT_EQ(rendered(run.calls), row.calls);
    EXPECT_EQ(run.unused_answers, 0) << "answers chosen for calls the program never made";
}

INSTANTIATE_TEST_SUITE_P(answers, fault, testing::ValuesIn(fault_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
