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
#pragma once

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

    bool emulated() const { return !emulator.empty(); }
    // The command that runs the program with these arguments (after argv[0])
    // and, under the emulator, this environment: the emulator then runs with
    // none of its own, since its own loader would act on LD_PRELOAD and the
    // like.
    std::vector<std::string> command(const std::vector<std::string>& arguments = {},
                                     const std::vector<std::string>& environment = {}) const;
};

const target& under_test();
