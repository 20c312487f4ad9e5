// What the processor's ABI asks of the program and qemu-user does not
// enforce, checked on the program stopped under the emulator's gdb stub: the
// stack pointer's alignment when main is called and the frame left to it,
// that nothing relies on a register which the kernel may return changed from
// a system call, and that main gives back the registers a function must keep.
// The rules are facts of each processor's ABI in its arch.cmake, never read
// from the code, so that a fault in the code shows.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iomanip>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "call_lines.h"
#include "child.h"
#include "debugger.h"
#include "elf_image.h"
#include "environment.h"
#include "tracer.h"

namespace {

using enum traced_call;

class under_debugger : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string missing = debugging_unavailable(under_test());
        if (!missing.empty())
            GTEST_SKIP() << missing;
    }
};

// Each line of what gdb printed that matches pattern, its first group.
std::vector<std::string> reported(const std::string& printed, const std::regex& pattern)
{
    std::vector<std::string> found;
    std::istringstream lines(printed);
    std::smatch parts;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, parts, pattern))
            found.push_back(parts[1]);
    return found;
}

struct environment_case {
    const char* name;
    int variables;
};

void PrintTo(const environment_case& value, std::ostream* out)
{
    *out << value.name;
}

// Variables of lengths that differ by odd amounts, so that together they
// move the kernel's initial stack pointer by every residue of the alignment.
std::vector<std::string> environment_of(int variables)
{
    std::vector<std::string> environment;
    for (int i = 0; i < variables; ++i) {
        std::ostringstream variable;
        variable << 'V' << i << '=' << std::string(static_cast<std::size_t>(i * 7 % 23), 'x');
        environment.push_back(variable.str());
    }
    return environment;
}

const environment_case environment_cases[] = {
    {"empty_environment", 0},
    {"one_variable", 1},
    {"seven_variables", 7},
    {"a_hundred_variables", 100},
};

class stack_at_main : public under_debugger, public testing::WithParamInterface<environment_case> {
protected:
    // Runs the program with the parameter's environment to its end, and
    // reads the stack pointer where it starts, before its first instruction,
    // with the stack that the kernel handed over, and at main's entry.
    void run_to_main()
    {
        const target& program = under_test();
        const std::vector<unsigned long> entries = entry_points(program, "main");
        ASSERT_FALSE(entries.empty()) << "no symbol main in " << program.program;
        std::vector<stop> stops;
        for (unsigned long entry : entries)
            stops.push_back({entry, {R"(printf "stack pointer at main: %#lx\n", $sp)"}});
        debug_session session(program, stops, {R"(printf "stack pointer at entry: %#lx\n", $sp)"});
        const std::vector<std::string> environment = environment_of(GetParam().variables);
        captured_run ran;
        try {
            ran = run_capturing_output(
                launch{.argv = session.command(environment), .program = session.command().front()});
        } catch (const std::exception& error) {
            FAIL() << error.what() << "\ngdb printed:\n" << session.finish();
        }
        printed = session.finish();

        EXPECT_EQ(ran.result.exit_code, 0) << printed;
        EXPECT_EQ(ran.output, greeting);
        const auto started = reported(printed, std::regex("stack pointer at entry: 0x([0-9a-f]+)"));
        ASSERT_EQ(started.size(), 1u) << "gdb printed:\n" << printed;
        at_entry = std::stoul(started[0], nullptr, 16);
        const auto seen = reported(printed, std::regex("stack pointer at main: 0x([0-9a-f]+)"));
        ASSERT_EQ(seen.size(), 1u) << "main entered " << seen.size() << " times; gdb printed:\n" << printed;
        at_main = std::stoul(seen[0], nullptr, 16);
        at_call = at_main + static_cast<unsigned long>(program.entry_stack_offset);
    }

    std::string printed;
    unsigned long at_entry = 0;
    unsigned long at_main = 0;
    unsigned long at_call = 0;  // the stack pointer's value at main's call
};

// main is a function like any other, and compiled code may assume the ABI's
// alignment at its entry (aligned stores of its frame, say): the process
// entry must have set it up, whatever the kernel's initial stack was.
TEST_P(stack_at_main, is_aligned_as_the_abi_requires_at_a_call)
{
    run_to_main();
    if (HasFatalFailure())
        return;
    const target& program = under_test();
    EXPECT_EQ(at_call % static_cast<unsigned long>(program.stack_alignment), 0u)
        << "stack pointer 0x" << std::hex << at_main << std::dec << " at main's entry, "
        << program.entry_stack_offset << " added for its value at the call: not a multiple of "
        << program.stack_alignment;
}

// The frame that the ABI has every caller leave its callee (a save area for
// its registers or arguments) is main's to store into, whether today's main
// does or not: the process entry must have left it between main's stack
// pointer and the stack that the kernel handed over, beyond which are the
// arguments, the environment and the auxiliary vector.
TEST_P(stack_at_main, leaves_main_the_frame_the_abi_requires)
{
    run_to_main();
    if (HasFatalFailure())
        return;
    const target& program = under_test();
    const unsigned long handed_over = at_entry + static_cast<unsigned long>(program.stack_bias);
    const unsigned long frame = static_cast<unsigned long>(program.minimum_frame);
    const unsigned long reaches = program.stack_grows_up ? at_call - frame : at_call + frame;
    std::ostringstream described;
    described << std::hex << "main's frame of 0x" << frame << " bytes " << (program.stack_grows_up ? "below" : "above")
              << " the stack pointer at the call, 0x" << at_call << ", reaches 0x" << reaches
              << ", past the stack that the kernel handed over, at 0x" << handed_over << "; gdb printed:\n"
              << printed;
    if (program.stack_grows_up)
        EXPECT_GE(reaches, handed_over) << described.str();
    else
        EXPECT_LE(reaches, handed_over) << described.str();
}

INSTANTIATE_TEST_SUITE_P(environments, stack_at_main, testing::ValuesIn(environment_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct contract_case {
    const char* name;
    std::vector<rule> answers;
    std::optional<int> exit_code;
    std::optional<int> signal;
    std::string arrives;
    bool old_and_new_ppoll = false;  // a path that only a 32-bit processor's two ppoll calls have
};

void PrintTo(const contract_case& value, std::ostream* out)
{
    *out << value.name;
}

// The paths through the write loop that come back from one system call to
// make another, where a register kept across the first would be used.
const contract_case contract_cases[] = {
    {"normal_write", {}, 0, std::nullopt, greeting},
    {"short_write_resumed", {{write_to_stdout, shorten_to(5), once}}, 0, std::nullopt, greeting},
    {"full_nonblocking_output_waited_on", {{write_to_stdout, fail(EAGAIN), once}}, 0, std::nullopt, greeting},
    {"interrupted_write_repeated", {{write_to_stdout, fail(EINTR), times(2)}}, 0, std::nullopt, greeting},
    {"woken_without_room_sleeps",
     {{write_to_stdout, fail(EAGAIN), times(3)}, {wait_until_writable, returns(1), always}},
     0,
     std::nullopt,
     greeting},
    {"reader_gone", {{write_to_stdout, fail(EPIPE), once}}, std::nullopt, SIGPIPE, ""},
    // The old ppoll refused for the wait and the sleep, each made again as
    // ppoll_time64: code that tells them apart by what it kept across the
    // first (whether there is a timeout) gives the second the wrong one.
    {"old_ppoll_refused_then_ppoll_time64",
     {{write_to_stdout, fail(EAGAIN), times(2)}, {wait_until_writable, fail(EPERM), once},
      {wait_until_writable, returns(1), always}, {timed_sleep, fail(EPERM), once}, {timed_sleep, returns(0), always}},
     0,
     std::nullopt,
     greeting,
     true},
};

class system_call_return : public under_debugger, public testing::WithParamInterface<contract_case> {
protected:
    void SetUp() override
    {
        under_debugger::SetUp();
        if (IsSkipped())
            return;
        if (GetParam().old_and_new_ppoll && program_image().is_64_bit)
            GTEST_SKIP() << "a 64-bit processor has one ppoll, with 64-bit time";
        SKIP_IF_REFUSED(tracing_refused());
    }

    // Runs the program under the session with the row's answers, with
    // qemu's log of its system calls written to log where one is named; a
    // run that cannot be made fails the test, with what gdb printed.
    void run_under(debug_session& session, traced_run& run, const std::string& log = "")
    {
        std::vector<std::string> command = session.command();
        if (!log.empty())
            command.insert(command.end() - 1, {"-strace", "-D", log});
        try {
            run = run_traced(launch{.argv = command, .program = command.front()}, GetParam().answers);
        } catch (const std::exception& error) {
            FAIL() << error.what() << "\ngdb printed:\n" << session.finish();
        }
    }
};

// The calls that qemu logs in its generic form, with six arguments whatever
// the call takes, and the arguments each takes here: the rest are whatever
// their registers held. ppoll without a signal mask, whose size the kernel
// then does not read; alpha's getxpid.
const std::map<std::string, std::size_t> arguments_taken = {{"ppoll", 4}, {"getxpid", 0}};

// The program's system calls as qemu logged them (-strace): their numbers,
// or names, and arguments, each line without the process id that begins it,
// and with that id as PID where a call names it (getpid's result, kill's
// argument). The signals it logs are left out: the debugger's breakpoints
// are among them, and how the run ended is checked apart.
std::vector<std::string> logged_calls(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> calls;
    static const std::regex line(R"(^([0-9]+) (.*)$)");
    static const std::regex generic(R"(^([a-z0-9_]+)\(([^,()]*(,[^,()]*){5})\)(.*)$)");
    std::smatch parts;
    for (std::string text; std::getline(file, text);) {
        if (!std::regex_match(text, parts, line))
            continue;
        std::string call = std::regex_replace(parts[2].str(), std::regex("\\b" + parts[1].str() + "\\b"), "PID");
        if (std::regex_match(call, parts, generic) && arguments_taken.contains(parts[1].str())) {
            std::istringstream given(parts[2].str());
            std::string kept;
            std::string argument;
            for (std::size_t i = 0; i < arguments_taken.at(parts[1].str()) && std::getline(given, argument, ','); ++i)
                kept += (i ? "," : "") + argument;
            call = parts[1].str() + "(" + kept + ")" + parts[4].str();
        }
        calls.push_back(call);
    }
    return calls;
}

// A file in the current folder of this test's own, removed when the test
// is done with it, whichever way it ends.
struct own_file {
    explicit own_file(const std::string& stem)
    {
        static int files = 0;
        path = std::to_string(getpid()) + "-" + std::to_string(files++) + "-" + stem;
    }
    ~own_file() { unlink(path.c_str()); }
    own_file(const own_file&) = delete;
    own_file& operator=(const own_file&) = delete;
    std::string path;
};

// A register as the processor's facts name it, NAME or NAME:MASK for some of
// its bits: the register's name, and the mask, "" for all of it.
std::pair<std::string, std::string> register_and_bits(const std::string& entry)
{
    const std::size_t colon = entry.find(':');
    if (colon == std::string::npos)
        return {entry, ""};
    return {entry.substr(0, colon), entry.substr(colon + 1)};
}

// The gdb command that prints the registers: gdb takes a name that is no
// register for a variable of its own, so each must be a register of the
// processor, or gdb stops before the run.
std::string info_registers(const std::vector<std::string>& entries)
{
    std::string command = "info registers";
    for (const std::string& entry : entries)
        command += ' ' + register_and_bits(entry).first;
    return command;
}

// The gdb command that sets a register to a value of its own: distinct for
// each, and not zero in its low 32 bits either; or that flips each bit of
// its mask, so that every one of them changes.
std::string overwriting(const std::string& entry, std::size_t index)
{
    const auto [name, bits] = register_and_bits(entry);
    std::ostringstream command;
    if (!bits.empty())
        command << "set $" << name << " = $" << name << " ^ " << bits;
    else
        command << "set $" << name << " = 0x5a5a5a5a" << std::hex << std::setfill('0') << std::setw(8)
                << (index + 1) * 0x01010101ul;
    return command.str();
}

// After each system-call instruction, every register that the ABI lets the
// kernel change comes back changed, as a real kernel may leave it: the
// program must still write the line, end as it should, and make the very
// system calls, with the very arguments, that it makes where no register is
// changed. A value kept in such a register (whether the last wait ended
// without room) may change nothing but a sleep more or less.
TEST_P(system_call_return, survives_every_register_the_kernel_may_change)
{
    const target& program = under_test();
    const std::vector<unsigned long> returns = system_call_returns(program);
    ASSERT_FALSE(returns.empty()) << "no instruction of " << program.program << " matches "
                                  << program.syscall_instruction;
    const std::string stopped_at = R"(printf "registers overwritten at %#lx\n", $pc)";
    std::vector<std::string> overwrite;
    for (std::size_t i = 0; i < program.syscall_changed_registers.size(); ++i)
        overwrite.push_back(overwriting(program.syscall_changed_registers[i], i));
    overwrite.push_back(stopped_at);
    std::vector<stop> stops;
    std::vector<stop> undisturbed_stops;
    for (unsigned long at : returns) {
        stops.push_back({at, overwrite});
        undisturbed_stops.push_back({at, {stopped_at}});
    }

    std::vector<std::string> first;
    if (!program.syscall_changed_registers.empty())
        first.push_back(info_registers(program.syscall_changed_registers));

    const contract_case& row = GetParam();
    const own_file undisturbed_log("undisturbed.strace");
    traced_run undisturbed;
    {
        debug_session session(program, undisturbed_stops);
        run_under(session, undisturbed, undisturbed_log.path);
        if (HasFatalFailure())
            return;
        session.finish();
    }
    const own_file log("overwritten.strace");
    debug_session session(program, stops, first);
    traced_run run;
    run_under(session, run, log.path);
    if (HasFatalFailure())
        return;
    const std::string printed = session.finish();

    std::ostringstream described;
    described << "registers overwritten after each system call:";
    for (const std::string& name : program.syscall_changed_registers)
        described << ' ' << name;
    described << "\ngdb printed:\n" << printed;
    const std::string context = described.str();
    EXPECT_EQ(run.result.exit_code, row.exit_code) << context;
    EXPECT_EQ(run.result.signal, row.signal) << context;
    EXPECT_EQ(run.result.standard_error, "") << context;
    EXPECT_EQ(run.output, row.arrives) << context;
    EXPECT_EQ(run.unused_answers, 0) << "answers chosen for calls the program never made";
    // Every write and wait returned to the program, through a stop.
    const auto stopped = reported(printed, std::regex("registers overwritten at (0x[0-9a-f]+)"));
    EXPECT_GE(stopped.size(), run.calls.size()) << context;
    EXPECT_EQ(rendered(run.calls), rendered(undisturbed.calls))
        << "the writes, waits and sleeps that reached the kernel differ from those of a run with no register "
           "changed\n" << context;
    const std::vector<std::string> calls = logged_calls(log.path);
    EXPECT_FALSE(calls.empty()) << "qemu logged no system call in " << log.path;
    EXPECT_EQ(calls, logged_calls(undisturbed_log.path))
        << "the system calls that qemu logged differ from those of a run with no register changed\n" << context;
}

INSTANTIATE_TEST_SUITE_P(paths, system_call_return, testing::ValuesIn(contract_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The paths on which main returns: all but the reader's going, which ends
// the program inside it.
std::vector<contract_case> returning_cases()
{
    std::vector<contract_case> cases;
    for (const contract_case& row : contract_cases)
        if (row.exit_code)
            cases.push_back(row);
    return cases;
}

class callee_saved : public system_call_return {};

// Each register that the ABI has a function give back as it found it holds,
// when main returns to the entry code, what it held when main was entered:
// whatever main and the code it calls save and restore (GCC's out-of-line
// restore routines among it) is put back where it was, on each path through
// the write loop.
TEST_P(callee_saved, registers_come_back_from_main_as_they_were)
{
    const target& program = under_test();
    const std::vector<std::string>& registers = program.callee_saved_registers;
    ASSERT_FALSE(registers.empty()) << "no callee-saved registers are known for this processor";
    ASSERT_FALSE(program.return_address.empty())
        << "no place of the return address at a function's entry is known for this processor";
    const std::vector<unsigned long> entries = entry_points(program, "main");
    ASSERT_FALSE(entries.empty()) << "no symbol main in " << program.program;

    std::vector<std::string> at_entry;
    std::vector<std::string> at_return;
    for (std::size_t i = 0; i < registers.size(); ++i) {
        at_entry.push_back(overwriting(registers[i], i));
        at_entry.push_back("printf \"at main's entry: " + registers[i] + " = %#lx\\n\", $" + registers[i]);
        at_return.push_back("printf \"at main's return: " + registers[i] + " = %#lx\\n\", $" + registers[i]);
    }
    at_entry.push_back("tbreak *(" + program.return_address + ")");
    std::vector<stop> stops;
    for (unsigned long entry : entries)
        stops.push_back({entry, at_entry});

    const contract_case& row = GetParam();
    debug_session session(program, stops, {info_registers(registers)}, at_return);
    traced_run run;
    run_under(session, run);
    if (HasFatalFailure())
        return;
    const std::string printed = session.finish();

    EXPECT_EQ(run.result.exit_code, row.exit_code) << printed;
    EXPECT_EQ(run.output, row.arrives) << printed;
    const auto entered = reported(printed, std::regex("at main's entry: [^ ]+ = (0x[0-9a-f]+|0)"));
    const auto returned = reported(printed, std::regex("at main's return: [^ ]+ = (0x[0-9a-f]+|0)"));
    ASSERT_EQ(entered.size(), registers.size()) << "main was not entered once; gdb printed:\n" << printed;
    ASSERT_EQ(returned.size(), registers.size()) << "main did not return to " << program.return_address
                                                 << "; gdb printed:\n" << printed;
    for (std::size_t i = 0; i < registers.size(); ++i)
        EXPECT_EQ(returned[i], entered[i]) << registers[i] << " was " << entered[i] << " when main was entered, and is "
                                           << returned[i] << " when it returns";
}

INSTANTIATE_TEST_SUITE_P(paths, callee_saved, testing::ValuesIn(returning_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
