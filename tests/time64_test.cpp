// A 32-bit processor has two ppoll calls: the old one, whose timeout has
// 32-bit seconds, and ppoll_time64 (Linux 5.1). A kernel built without 32-bit
// time answers the old one ENOSYS, a filter that allows only the new one
// answers the old one EPERM, and a container's seccomp profile older than
// ppoll_time64 answers that one EPERM: the program must still wait on a full
// output under each, so it makes the old call first and the new one only
// when the old one is missing or refused.
//
// Natively (an i386 program on this amd64 kernel) a seccomp filter refuses
// one of the two, as such a kernel or profile would. Under qemu-user a filter
// would meet only qemu's host calls, where both are the host's one ppoll; so
// there the tracer refuses the host's call, and qemu's own log of the
// program's calls (-strace) shows which of the two each was.

#include <fcntl.h>
#include <linux/audit.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "checked.h"
#include "child.h"
#include "elf_image.h"
#include "environment.h"
#include "tracer.h"

namespace {

using enum traced_call;

// i386's numbers for the two (arch/x86/entry/syscalls/syscall_32.tbl).
constexpr int i386_ppoll = 309;
constexpr int i386_ppoll_time64 = 414;
constexpr std::uint16_t em_386 = 3;

// Why the program has one ppoll only, or "" when it has both: every 32-bit
// Linux ABI has both (x32, 64-bit time in a 32-bit ELF, is not built here).
std::string single_ppoll()
{
    const elf_image image = program_image();
    if (!image.is_elf)
        return under_test().program + " is not an ELF file";
    if (image.is_64_bit)
        return "a 64-bit processor has one ppoll, with 64-bit time";
    return "";
}

// A non-blocking pipe filled to the last byte: its write end and read end.
std::pair<int, int> full_nonblocking_pipe(std::size_t& filled)
{
    int ends[2];
    checked(pipe2(ends, O_NONBLOCK), "pipe2");
    const std::string filler(4096, 'x');
    filled = 0;
    for (ssize_t n; (n = write(ends[1], filler.data(), filler.size())) > 0 || (n < 0 && errno == EINTR);)
        filled += n > 0 ? static_cast<std::size_t>(n) : 0;
    while (write(ends[1], filler.data(), 1) > 0)
        filled += 1;
    return {ends[1], ends[0]};
}

// The first field of /proc/PID/syscall: the number of the system call the
// process is blocked in (the program's own, for an i386 process), or
// "running".
std::string current_syscall(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    std::string number;
    file >> number;
    return number;
}

struct refusal_case {
    const char* name;
    launch::refused_call refused;
    int waits_in;  // the call the program must be asleep in
};

void PrintTo(const refusal_case& value, std::ostream* out)
{
    *out << value.name;
}

const refusal_case refusal_cases[] = {
    {"kernel_without_32_bit_time", {AUDIT_ARCH_I386, i386_ppoll, ENOSYS}, i386_ppoll_time64},
    {"filter_allowing_only_ppoll_time64", {AUDIT_ARCH_I386, i386_ppoll, EPERM}, i386_ppoll_time64},
    {"profile_older_than_ppoll_time64", {AUDIT_ARCH_I386, i386_ppoll_time64, EPERM}, i386_ppoll},
};

class refused_natively : public testing::TestWithParam<refusal_case> {
protected:
    void SetUp() override
    {
        const std::string single = single_ppoll();
        if (!single.empty())
            GTEST_SKIP() << single;
        if (program_image().machine != em_386)
            GTEST_SKIP() << "only an i386 program runs natively here; under the emulator a seccomp filter meets "
                            "the emulator's host ppoll, one call for both (the emulated test below covers it)";
#if !defined(__x86_64__)
        GTEST_SKIP() << "an i386 program runs natively only on an amd64 kernel";
#endif
        SKIP_IF_REFUSED(filtering_refused());
        captured_run plain = run_capturing_output(launch{.natively = true});
        SKIP_IF_REFUSED(plain.result.exit_code == 127 ? "this kernel does not run i386 programs (no IA-32 emulation)" : "");
        ASSERT_EQ(plain.result.exit_code, 0);
        ASSERT_EQ(plain.output, greeting);
    }
};

TEST_P(refused_natively, full_output_is_still_waited_on)
{
    const refusal_case& row = GetParam();
    std::size_t filled = 0;
    auto [writer, reader] = full_nonblocking_pipe(filled);
    child program(launch{.stdout_fd = writer, .refused = row.refused, .natively = true});
    checked(close(writer), "close");

    const std::string expected = std::to_string(row.waits_in);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (current_syscall(program.pid()) != expected && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(current_syscall(program.pid()), expected) << "not asleep in system call " << expected;

    int flags = checked(fcntl(reader, F_GETFL), "fcntl");
    checked(fcntl(reader, F_SETFL, flags & ~O_NONBLOCK), "fcntl");
    const std::string received = read_all(reader);
    close(reader);
    const outcome result = program.wait();

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.standard_error, "");
    ASSERT_EQ(received.size(), filled + greeting.size());
    EXPECT_EQ(received.substr(filled), greeting);
}

INSTANTIATE_TEST_SUITE_P(ppoll, refused_natively, testing::ValuesIn(refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The program's ppoll calls as qemu -strace logs them: the old one's name and
// result (a failure as its errno's text, since the value is the processor's
// own: ENOSYS is 89 on MIPS, 251 on PA-RISC), and the new one's name alone.
// qemu 7.2 logs the new one as
// "Unknown syscall N", with no result; it is number 414 on every 32-bit
// processor (4414 under o32, whose numbers start at 4000).
std::vector<std::string> logged_ppolls(const std::string& log)
{
    std::vector<std::string> calls;
    const std::regex old_call(R"(^[0-9]+ ppoll\(.*\) = (-1 errno=[0-9]+ \((.*)\)|([0-9]+))$)");
    const std::regex new_call(R"(^[0-9]+ (ppoll_time64\(.*|Unknown syscall [0-9]*414)$)");
    std::istringstream lines(log);
    std::smatch parts;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, parts, old_call))
            calls.push_back("ppoll = " + (parts[2].matched ? parts[2].str() : parts[3].str()));
        else if (std::regex_match(line, new_call))
            calls.push_back("ppoll_time64");
    }
    return calls;
}

// Each wait and sleep the tracer saw, with its timeout and result.
std::vector<std::string> waits_and_sleeps(const std::vector<seen_call>& calls)
{
    std::vector<std::string> seen;
    for (const seen_call& call : calls) {
        if (call.call == write_to_stdout)
            continue;
        std::ostringstream line;
        line << (call.call == timed_sleep ? "sleep(" : "wait(");
        if (call.timeout)
            line << *call.timeout << " ns";
        line << ") = " << call.result;
        seen.push_back(line.str());
    }
    return seen;
}

struct emulated_refusal_case {
    const char* name;
    int error;  // what the old ppoll is answered
};

void PrintTo(const emulated_refusal_case& value, std::ostream* out)
{
    *out << value.name;
}

const emulated_refusal_case emulated_refusal_cases[] = {
    {"kernel_without_32_bit_time", ENOSYS},
    {"filter_allowing_only_ppoll_time64", EPERM},
};

class refused_under_the_emulator : public testing::TestWithParam<emulated_refusal_case> {};

// The wait and the sleep each refused once, as missing or by a filter: each
// is made again as ppoll_time64, with the same timeout, and the old call is
// tried first every time.
TEST_P(refused_under_the_emulator, old_ppoll_first_then_ppoll_time64)
{
    const int error = GetParam().error;
    const std::string single = single_ppoll();
    if (!single.empty())
        GTEST_SKIP() << single;
    if (!under_test().emulated())
        GTEST_SKIP() << "this 32-bit program runs natively: the test above refuses its calls by seccomp";
    SKIP_IF_REFUSED(tracing_refused());
    std::vector<std::string> command = under_test().emulator;
    command.insert(command.end(), {"-strace", under_test().program});
    // The first write finds no room, the wait ends, the second finds none
    // either: a sleep follows, then the wait again.
    traced_run run = run_traced(launch{.argv = command, .program = command.front()},
                                {{write_to_stdout, fail(EAGAIN), times(2)},
                                 {wait_until_writable, fail(error), once},
                                 {wait_until_writable, returns(1), always},
                                 {timed_sleep, fail(error), once}});

    EXPECT_EQ(run.result.exit_code, 0) << run.result.standard_error;
    EXPECT_EQ(run.output, greeting);
    EXPECT_EQ(run.unused_answers, 0) << "answers chosen for calls the program never made";
    const std::string refused = std::string("ppoll = ") + strerror(error);
    EXPECT_EQ(logged_ppolls(run.result.standard_error),
              (std::vector<std::string>{refused, "ppoll_time64", refused, "ppoll_time64", "ppoll = 1"}))
        << run.result.standard_error;
    // The host's calls that carried them: each form's timeout as the program
    // laid it out, read by qemu.
    const std::string answered = std::to_string(-error);
    EXPECT_EQ(waits_and_sleeps(run.calls),
              (std::vector<std::string>{"wait() = " + answered, "wait() = 1", "sleep(1000000 ns) = " + answered,
                                        "sleep(1000000 ns) = 0", "wait() = 1"}));
}

INSTANTIATE_TEST_SUITE_P(ppoll, refused_under_the_emulator, testing::ValuesIn(emulated_refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
