// The executable itself: what the kernel is asked to load, which system calls
// a run makes, what it costs in instructions and bytes, and that it needs no
// more of the processor than its baseline instruction set.

#include <elf.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child.h"
#include "elf_image.h"
#include "environment.h"
#include "measure.h"

namespace {

std::string file_contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class elf_file : public testing::Test {
protected:
    void SetUp() override
    {
        image = read_elf(file_contents(under_test().program));
        ASSERT_TRUE(image.is_elf) << under_test().program << " is not a whole ELF file";
    }

    elf_image image;
};

TEST_F(elf_file, is_a_static_executable_for_its_processor_without_interpreter_or_libraries)
{
    EXPECT_EQ(image.machine, under_test().elf_machine);
    EXPECT_EQ(image.type, ET_EXEC);
    EXPECT_EQ(image.find(PT_INTERP), nullptr) << "asks for a program interpreter";
    EXPECT_EQ(image.find(PT_DYNAMIC), nullptr) << "has dynamic linking information";
    EXPECT_EQ(image.find(PT_TLS), nullptr) << "needs thread-local storage set up";
    // A build id would be the one note; with none, nothing about the build
    // but the code itself is in the file.
    EXPECT_EQ(image.find(PT_NOTE), nullptr) << "carries a note (a build id?)";
}

TEST_F(elf_file, maps_nothing_both_writable_and_executable)
{
    const elf_segment* stack = image.find(PT_GNU_STACK);
    // Without this header the kernel would make the stack executable.
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->flags & PF_X, 0u) << "executable stack";
    for (const auto& segment : image.segments)
        EXPECT_FALSE((segment.flags & PF_W) && (segment.flags & PF_X))
            << "segment at " << std::hex << segment.address << " is writable and executable";
}

// One read-only, executable segment: any .data, .bss or .init_array would
// need a writable one, and the entry initialises none of them. Where the
// processor's ABI needs a section written at load time, it is the one
// section of the one writable segment.
TEST_F(elf_file, loads_one_read_only_executable_segment)
{
    std::vector<elf_segment> loaded;
    for (const auto& segment : image.segments)
        if (segment.type == PT_LOAD)
            loaded.push_back(segment);
    const std::string& allowed = under_test().writable_section;
    ASSERT_EQ(loaded.size(), allowed.empty() ? 1u : 2u);
    EXPECT_EQ(loaded[0].flags, PF_R | PF_X);
    if (allowed.empty())
        return;
    EXPECT_EQ(loaded[1].flags, PF_R | PF_W);
    std::set<std::string> written;
    for (const auto& section : image.sections)
        if ((section.flags & SHF_ALLOC) && section.size > 0 && section.address >= loaded[1].address &&
            section.address < loaded[1].address + loaded[1].memory_size)
            written.insert(section.name);
    EXPECT_EQ(written, std::set<std::string>{allowed});
}

TEST(executable, stripped_fits_its_budget)
{
    EXPECT_LE(stripped_size(under_test().program, under_test().strip), under_test().stripped_budget);
}

// A sandbox that allows execve, write to fd 1 and exit_group, and kills the
// process at any other system call: what start-up or the write might add
// (a mapping, a look at the auxiliary vector, a signal call) ends the run.
TEST(executable, runs_where_only_write_and_exit_are_allowed)
{
    if (under_test().emulated())
        GTEST_SKIP() << "a seccomp filter would see the emulator's own system calls";
    SKIP_IF_REFUSED(filtering_refused());
    captured_run sandboxed = run_capturing_output(launch{.write_and_exit_only = true});
    EXPECT_EQ(sandboxed.result.signal, std::nullopt) << "killed by signal " << sandboxed.result.signal.value_or(0);
    EXPECT_EQ(sandboxed.result.exit_code, 0);
    EXPECT_EQ(sandboxed.output, greeting);
}

// The whole run, as the kernel sees it: exactly one write of the 14 bytes to
// fd 1, then the exit. Under an emulator, the emulator's own log of the
// program's calls shows the same.
TEST(executable, makes_exactly_one_write_and_the_exit)
{
    if (under_test().emulated()) {
        auto calls = emulated_system_calls(under_test());
        ASSERT_EQ(calls.size(), 2u) << "expected write and exit_group";
        EXPECT_TRUE(std::regex_match(calls[0], std::regex(R"(write\(1,0x[0-9a-f]+,14\) = 14)"))) << calls[0];
        EXPECT_EQ(calls[1], "exit_group(0)");
        return;
    }
    auto calls = system_calls(under_test().command());
    if (!calls)
        GTEST_SKIP() << "strace is not installed";
    ASSERT_EQ(calls->size(), 3u) << "expected execve, write and exit_group";
    EXPECT_EQ((*calls)[0].rfind("execve(", 0), 0u) << (*calls)[0];
    EXPECT_EQ((*calls)[1], R"(write(1, "Hello, World!\n", 14) = 14)");
    EXPECT_EQ((*calls)[2], "exit_group(0) = ?");
}

// Every instruction of a normal run counts: under an emulator as it executes
// the program's, natively as callgrind counts them (all but those after the
// last system call).
TEST(executable, runs_within_its_instruction_budget)
{
    if (under_test().emulated()) {
        long instructions = emulated_instructions(under_test());
        EXPECT_GT(instructions, 0);
        EXPECT_LE(instructions, under_test().instruction_budget);
        return;
    }
    auto instructions = user_space_instructions(under_test().command());
    if (!instructions)
        GTEST_SKIP() << "valgrind is not installed";
    EXPECT_GT(*instructions, 0);
    EXPECT_LE(*instructions, under_test().instruction_budget);
}

// qemu's user-mode emulator with a processor that has only what every x86-64
// processor has: any later instruction (SSE3 on, POPCNT, AVX...) is illegal.
// A build for another processor runs the whole suite under its baseline CPU.
TEST(executable, runs_on_a_baseline_x86_64_processor)
{
    if (under_test().emulated())
        GTEST_SKIP() << "every test here already runs under the emulator's baseline processor";
    const std::string qemu = find_program("qemu-x86_64");
    if (qemu.empty())
        GTEST_SKIP() << "qemu-x86_64 (Debian package qemu-user) is not installed";
    captured_run emulated =
        run_under(qemu, {"-cpu", "base,+lm,+syscall,+nx,+fpu,+cmov,+cx8,+mmx,+fxsr,+sse,+sse2"}, under_test().command());
    EXPECT_EQ(emulated.result.signal, std::nullopt) << emulated.result.standard_error;
    EXPECT_EQ(emulated.result.exit_code, 0) << emulated.result.standard_error;
    EXPECT_EQ(emulated.output, greeting);
}

} // namespace
