// Measuring one run of a program with the tools that see what it does: its
// system calls (strace), its user-space instructions (valgrind) and its size
// once stripped. Each tool is looked up on PATH when asked for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "child.h"

// The full path of a program on PATH, or "" where it is not installed.
std::string find_program(const std::string& name);

// Runs command (its program first) under tool with the tool's own arguments;
// the result is the tool's, which ends as the program does.
captured_run run_under(const std::string& tool, std::vector<std::string> tool_arguments,
                   const std::vector<std::string>& command);

// Each system call of one run, as strace shows it with runs of blanks folded
// into one; execve first. nullopt where strace is not installed.
std::optional<std::vector<std::string>> system_calls(const std::vector<std::string>& command);

// Each system call the program makes in one run under its emulator, as the
// emulator's -strace log shows it, without the process id.
std::vector<std::string> emulated_system_calls(const target& emulated);

// The guest instructions one run of the program executes under its emulator.
long emulated_instructions(const target& emulated);

// The instructions one run executes in user space, as callgrind counts them.
// nullopt where valgrind is not installed.
std::optional<long> user_space_instructions(const std::vector<std::string>& command);

// The size in bytes of the file once stripped of symbols by the given strip
// (looked up on PATH unless it is a path): the binutils one by default.
long stripped_size(const std::string& path, const std::string& strip = "strip");
