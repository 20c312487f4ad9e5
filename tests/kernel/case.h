// One case of the kernel suite: a name, and a function that runs the program
// under one kind of output or signal state and checks how it ended. A case
// passes by returning (with a note of what it saw, or none), and fails or is
// skipped by throwing, so that its checks read as a list.
#pragma once

#include <string>
#include <vector>

struct Failure {
    std::string reason;
};
struct Skipped {
    std::string reason;
};

[[noreturn]] void fail(const std::string& reason);
[[noreturn]] void skip(const std::string& reason);
// Skips where this environment refuses what the case needs (a namespace, say),
// or fails where HELLO_REQUIRE_ENVIRONMENT is set, as the project's CI sets it.
[[noreturn]] void refused(const std::string& reason);
inline void require(bool holds, const std::string& reason)
{
    if (!holds)
        fail(reason);
}
// Fails naming the call and its errno when a call the case makes fails.
long checked(long result, const char* call);
// "ENOENT (No such file or directory)"
std::string error_name(int error);

// What every case runs against.
struct Setting {
    std::string hello;         // the program under test
    std::string scratch;       // a writable folder for files
    int deadline_seconds = 20; // for one run of the program
    bool console_is_output;    // the driver's own standard output is /dev/console
};

struct Case {
    const char* name;
    std::string (*run)(const Setting&);
};

// The groups, in the order they run.
std::vector<Case> output_cases();
std::vector<Case> reader_gone_cases();
std::vector<Case> waiting_cases();
std::vector<Case> terminal_cases();
std::vector<Case> many_instances_cases();
std::vector<Case> system_call_cases();
