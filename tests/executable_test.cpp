// The executable itself: what the kernel is asked to load, which system calls
// a run makes, what it costs in instructions and bytes, and that it needs no
// more of the processor than the baseline x86-64 instruction set.

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child.h"
#include "measure.h"

namespace {

std::string file_contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const std::vector<std::string> hello_command{HELLO_PATH};

class elf_file : public testing::Test {
protected:
    void SetUp() override
    {
        bytes = file_contents(HELLO_PATH);
        ASSERT_GE(bytes.size(), sizeof(Elf64_Ehdr));
        std::memcpy(&header, bytes.data(), sizeof header);
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(header.e_ident), 4), "\177ELF");
        ASSERT_LE(header.e_phoff + header.e_phnum * sizeof(Elf64_Phdr), bytes.size());
        for (int i = 0; i < header.e_phnum; ++i) {
            Elf64_Phdr segment;
            std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment, sizeof segment);
            segments.push_back(segment);
        }
    }

    const Elf64_Phdr* find(Elf64_Word type) const
    {
        for (const auto& segment : segments)
            if (segment.p_type == type)
                return &segment;
        return nullptr;
    }

    std::string bytes;
    Elf64_Ehdr header{};
    std::vector<Elf64_Phdr> segments;
};

TEST_F(elf_file, is_a_static_x86_64_executable_without_interpreter_or_libraries)
{
    EXPECT_EQ(header.e_ident[EI_CLASS], ELFCLASS64);
    EXPECT_EQ(header.e_machine, EM_X86_64);
    EXPECT_EQ(header.e_type, ET_EXEC);
    EXPECT_EQ(find(PT_INTERP), nullptr) << "asks for a program interpreter";
    EXPECT_EQ(find(PT_DYNAMIC), nullptr) << "has dynamic linking information";
    EXPECT_EQ(find(PT_TLS), nullptr) << "needs thread-local storage set up";
    // A build id would be the one note; with none, nothing about the build
    // but the code itself is in the file.
    EXPECT_EQ(find(PT_NOTE), nullptr) << "carries a note (a build id?)";
}

TEST_F(elf_file, maps_nothing_both_writable_and_executable)
{
    const Elf64_Phdr* stack = find(PT_GNU_STACK);
    // Without this header the kernel would make the stack executable.
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->p_flags & PF_X, 0u) << "executable stack";
    for (const auto& segment : segments)
        EXPECT_FALSE((segment.p_flags & PF_W) && (segment.p_flags & PF_X))
            << "segment at " << std::hex << segment.p_vaddr << " is writable and executable";
}

TEST(executable, stripped_is_at_most_1024_bytes)
{
    EXPECT_LE(stripped_size(HELLO_PATH), 1024);
}

// A sandbox that allows execve, write to fd 1 and exit_group, and kills the
// process at any other system call: what start-up or the write might add
// (a mapping, a look at the auxiliary vector, a signal call) ends the run.
TEST(executable, runs_where_only_write_and_exit_are_allowed)
{
    captured_run sandboxed = run_capturing_output(launch{.write_and_exit_only = true});
    EXPECT_EQ(sandboxed.result.signal, std::nullopt) << "killed by signal " << sandboxed.result.signal.value_or(0);
    EXPECT_EQ(sandboxed.result.exit_code, 0);
    EXPECT_EQ(sandboxed.output, greeting);
}

// The whole run, as the kernel sees it: exactly one write of the 14 bytes to
// fd 1, then the exit.
TEST(executable, makes_exactly_one_write_and_the_exit)
{
    auto calls = system_calls(hello_command);
    if (!calls)
        GTEST_SKIP() << "strace is not installed";
    ASSERT_EQ(calls->size(), 3u) << "expected execve, write and exit_group";
    EXPECT_EQ((*calls)[0].rfind("execve(", 0), 0u) << (*calls)[0];
    EXPECT_EQ((*calls)[1], R"(write(1, "Hello, World!\n", 14) = 14)");
    EXPECT_EQ((*calls)[2], "exit_group(0) = ?");
}

TEST(executable, runs_at_most_64_user_space_instructions)
{
    auto instructions = user_space_instructions(hello_command);
    if (!instructions)
        GTEST_SKIP() << "valgrind is not installed";
    EXPECT_GT(*instructions, 0);
    EXPECT_LE(*instructions, 64);
}

// qemu's user-mode emulator with a processor that has only what every x86-64
// processor has: any later instruction (SSE3 on, POPCNT, AVX...) is illegal.
TEST(executable, runs_on_a_baseline_x86_64_processor)
{
    const std::string qemu = find_program("qemu-x86_64");
    if (qemu.empty())
        GTEST_SKIP() << "qemu-x86_64 (Debian package qemu-user) is not installed";
    captured_run emulated =
        run_under(qemu, {"-cpu", "base,+lm,+syscall,+nx,+fpu,+cmov,+cx8,+mmx,+fxsr,+sse,+sse2"}, hello_command);
    EXPECT_EQ(emulated.result.signal, std::nullopt) << emulated.result.standard_error;
    EXPECT_EQ(emulated.result.exit_code, 0) << emulated.result.standard_error;
    EXPECT_EQ(emulated.output, greeting);
}

} // namespace
