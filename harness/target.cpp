#include "target.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "measure.h"

namespace {

std::string setting(const char* name, const char* built_in)
{
    const char* value = std::getenv(name);
    return value && *value ? value : built_in;
}

// A fact of the processor's ABI, which may be empty: set is set, even to
// nothing.
std::string fact(const char* name, const char* built_in)
{
    const char* value = std::getenv(name);
    return value ? value : built_in;
}

std::vector<std::string> words(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> result;
    for (std::string word; stream >> word;)
        result.push_back(word);
    return result;
}

std::optional<long> optional_number(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    return std::stol(text);
}

// The emulator's command, its program found on PATH as a shell would.
std::vector<std::string> emulator_command(const std::string& text)
{
    std::vector<std::string> result = words(text);
    if (!result.empty() && result.front().find('/') == std::string::npos) {
        std::string found = find_program(result.front());
        if (found.empty())
            throw std::runtime_error("emulator " + result.front() + " is not installed (Debian package qemu-user)");
        result.front() = found;
    }
    return result;
}

} // namespace

std::vector<std::string> target::command(const std::vector<std::string>& arguments,
                                         const std::vector<std::string>& environment) const
{
    std::vector<std::string> result = emulator;
    // qemu-user hands the program what its -E settings name.
    if (emulated())
        for (const auto& variable : environment)
            result.insert(result.end(), {"-E", variable});
    result.push_back(program);
    result.insert(result.end(), arguments.begin(), arguments.end());
    return result;
}

const target& under_test()
{
    static const target described = [] {
        target t{
            setting("HELLO_PROGRAM", HELLO_PATH),
            emulator_command(setting("HELLO_EMULATOR", "")),
            setting("HELLO_STRIP", HELLO_STRIP),
            std::stoi(setting("HELLO_ELF_MACHINE", HELLO_ELF_MACHINE)),
            std::stol(setting("HELLO_STRIPPED_BUDGET", HELLO_STRIPPED_BUDGET)),
            std::stol(setting("HELLO_INSTRUCTION_BUDGET", HELLO_INSTRUCTION_BUDGET)),
            setting("HELLO_WRITABLE_SECTION", HELLO_WRITABLE_SECTION),
            setting("HELLO_OBJDUMP", HELLO_OBJDUMP),
            std::stol(setting("HELLO_STACK_ALIGNMENT", HELLO_STACK_ALIGNMENT)),
            std::stol(setting("HELLO_ENTRY_STACK_OFFSET", HELLO_ENTRY_STACK_OFFSET)),
            fact("HELLO_SYSCALL_INSTRUCTION", HELLO_SYSCALL_INSTRUCTION),
            words(fact("HELLO_SYSCALL_CHANGED_REGISTERS", HELLO_SYSCALL_CHANGED_REGISTERS)),
            optional_number(fact("HELLO_SYSCALL_RETURN_OFFSET", HELLO_SYSCALL_RETURN_OFFSET)),
            words(fact("HELLO_BASELINE_OBJDUMP_OPTIONS", HELLO_BASELINE_OBJDUMP_OPTIONS)),
            fact("HELLO_BASELINE_EXCLUDED", HELLO_BASELINE_EXCLUDED),
            std::stol(setting("HELLO_SYSCALL_PADDING", HELLO_SYSCALL_PADDING)),
            fact("HELLO_SYSCALL_PADDING_INSTRUCTION", HELLO_SYSCALL_PADDING_INSTRUCTION),
            std::stol(setting("HELLO_STACK_BIAS", HELLO_STACK_BIAS)),
            setting("HELLO_STACK_DIRECTION", HELLO_STACK_DIRECTION) == std::string("up"),
            std::stol(setting("HELLO_MINIMUM_FRAME", HELLO_MINIMUM_FRAME)),
            fact("HELLO_RETURN_ADDRESS", HELLO_RETURN_ADDRESS),
            words(fact("HELLO_CALLEE_SAVED_REGISTERS", HELLO_CALLEE_SAVED_REGISTERS)),
            {},
        };
        // Looked up only when a test uses it, so that its absence skips those
        // tests alone.
        t.debug_emulator = t.emulated() ? t.emulator : words(setting("HELLO_DEBUG_EMULATOR", HELLO_DEBUG_EMULATOR));
        return t;
    }();
    return described;
}
