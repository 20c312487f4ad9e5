// The program under test and the processor it was built for. The host's own
// build is the default; a build for another processor is run through an
// emulator, and the tests learn of it from the environment:
//   HELLO_PROGRAM   the executable
//   HELLO_EMULATOR  the emulator's command, words split by blanks, run with
//                   the executable and its arguments after it
//   HELLO_STRIP     that processor's strip
//   HELLO_ELF_MACHINE, HELLO_STRIPPED_BUDGET, HELLO_INSTRUCTION_BUDGET
//                   what the executable is held to
//   HELLO_WRITABLE_SECTION
//                   the one section the processor's ABI needs written, if any
//   HELLO_OBJDUMP   that processor's objdump
//   HELLO_STACK_ALIGNMENT, HELLO_ENTRY_STACK_OFFSET, HELLO_SYSCALL_INSTRUCTION,
//   HELLO_SYSCALL_CHANGED_REGISTERS (blank-separated), HELLO_SYSCALL_RETURN_OFFSET
//                   the facts of its ABI that runtime/CMakeLists.txt describes
//   HELLO_BASELINE_OBJDUMP_OPTIONS (blank-separated), HELLO_BASELINE_EXCLUDED,
//   HELLO_SYSCALL_PADDING, HELLO_SYSCALL_PADDING_INSTRUCTION, HELLO_STACK_BIAS,
//   HELLO_STACK_DIRECTION, HELLO_MINIMUM_FRAME, HELLO_RETURN_ADDRESS,
//   HELLO_CALLEE_SAVED_REGISTERS (blank-separated)
//                   the baseline's instructions and more of the ABI, also
//                   described there
//   HELLO_DEBUG_EMULATOR
//                   for the host's own build: the emulator whose gdb stub runs
//                   it where a test stops it at chosen instructions
#pragma once

#include <optional>
#include <string>
#include <vector>

struct target {
    std::string program;
    std::vector<std::string> emulator;  // empty when the program runs natively
    std::string strip;
    int elf_machine;
    long stripped_budget;
    long instruction_budget;  // in a normal run
    std::string writable_section;
    std::string objdump;
    long stack_alignment;
    long entry_stack_offset;
    std::string syscall_instruction;            // an extended regular expression
    std::vector<std::string> syscall_changed_registers;
    std::optional<long> syscall_return_offset;  // nullopt: the next instruction
    std::vector<std::string> baseline_objdump_options;
    std::string baseline_excluded;              // an extended regular expression
    long syscall_padding;                       // instructions after each system call
    std::string syscall_padding_instruction;    // an extended regular expression
    long stack_bias;
    bool stack_grows_up;
    long minimum_frame;
    std::string return_address;                 // a gdb expression, at a function's entry
    std::vector<std::string> callee_saved_registers;
    // The emulator itself, or, natively, one for the host's processor.
    std::vector<std::string> debug_emulator;

    bool emulated() const { return !emulator.empty(); }
    // The command that runs the program with these arguments (after argv[0])
    // and, under the emulator, this environment: the emulator then runs with
    // none of its own, since its own loader would act on LD_PRELOAD and the
    // like.
    std::vector<std::string> command(const std::vector<std::string>& arguments = {},
                                     const std::vector<std::string>& environment = {}) const;
};

const target& under_test();
