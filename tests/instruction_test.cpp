// What the executable's code is made of, read from its disassembly by the
// processor's own objdump, without running it: only instructions that the
// processor's baseline has, which qemu does not hold every build to (its
// model of a processor may run newer ones), and after each system-call
// instruction what the processor needs there. The rules are facts of each
// processor in its arch.cmake.

#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "debugger.h"
#include "measure.h"

namespace {

std::string hex(unsigned long value)
{
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

class disassembled : public testing::Test {
protected:
    void SetUp() override
    {
        const target& program = under_test();
        const std::string tool = program.objdump.find('/') == std::string::npos ? find_program(program.objdump)
                                                                                : program.objdump;
        if (tool.empty())
            GTEST_SKIP() << program.objdump << " (Debian package binutils or the cross binutils) is not installed";
    }
};

std::string options_of(const target& program)
{
    std::string text;
    for (const std::string& option : program.baseline_objdump_options)
        text += " " + option;
    return text;
}

// A newer instruction in a build for the baseline is a fault that no test
// run shows where the emulator takes the newer instruction: a real processor
// of the baseline would end the program with SIGILL.
TEST_F(disassembled, has_only_instructions_of_the_baseline_processor)
{
    const target& program = under_test();
    ASSERT_FALSE(program.baseline_excluded.empty()) << "no baseline rule is known for this processor";
    const std::regex excluded(program.baseline_excluded, std::regex::extended);
    const std::vector<instruction> code = disassembly(program, program.baseline_objdump_options);
    ASSERT_FALSE(code.empty()) << "objdump -d" << options_of(program) << " showed no code in " << program.program;
    std::ostringstream newer;
    for (const instruction& at : code)
        if (std::regex_search(at.text, excluded))
            newer << "\n  " << hex(at.address) << ": " << at.text;
    if (!newer.str().empty())
        ADD_FAILURE() << "instructions that the baseline processor does not have, as objdump -d"
                      << options_of(program) << " shows them (they match " << program.baseline_excluded
                      << "):" << newer.str();
}

// Some processors need particular instructions after a system call (the
// SH-4's, ones that touch neither cache nor TLB, for an erratum of its
// silicon): every system-call instruction, in the entry's code and in the
// compiled code alike, is followed by them.
TEST_F(disassembled, has_what_the_processor_needs_after_each_system_call)
{
    const target& program = under_test();
    if (program.syscall_padding == 0)
        GTEST_SKIP() << "this processor needs nothing particular after a system-call instruction";
    const std::regex system_call(program.syscall_instruction, std::regex::extended);
    const std::regex padding(program.syscall_padding_instruction, std::regex::extended);
    const std::vector<instruction> code = disassembly(program);
    int calls = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (!std::regex_search(code[i].text, system_call))
            continue;
        ++calls;
        for (std::size_t next = i + 1; next <= i + static_cast<std::size_t>(program.syscall_padding); ++next) {
            ASSERT_LT(next, code.size())
                << "the code ends " << next - i - 1 << " instructions after the system call at " << hex(code[i].address);
            EXPECT_TRUE(std::regex_search(code[next].text, padding))
                << hex(code[next].address) << ": " << code[next].text << ", instruction " << next - i << " of the "
                << program.syscall_padding << " after the system call at " << hex(code[i].address)
                << ", does not match " << program.syscall_padding_instruction;
        }
    }
    EXPECT_GT(calls, 0) << "no instruction of " << program.program << " matches " << program.syscall_instruction;
}

} // namespace
