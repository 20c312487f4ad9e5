#include "measure.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace {

std::string temporary_path(const char* name)
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/" + name + "-" + std::to_string(getpid());
}

[[noreturn]] void fail(const std::string& what, const outcome& result)
{
    throw std::runtime_error(what + " failed (exit " + std::to_string(result.exit_code.value_or(-1)) +
                             ", signal " + std::to_string(result.signal.value_or(0)) + "): " +
                             result.standard_error);
}

} // namespace

std::string find_program(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

captured_run run_under(const std::string& tool, std::vector<std::string> tool_arguments,
                       const std::vector<std::string>& command)
{
    tool_arguments.insert(tool_arguments.begin(), tool);
    tool_arguments.insert(tool_arguments.end(), command.begin(), command.end());
    return run_capturing_output(launch{.argv = tool_arguments, .program = tool});
}

std::optional<std::vector<std::string>> system_calls(const std::vector<std::string>& command)
{
    const std::string strace = find_program("strace");
    if (strace.empty())
        return std::nullopt;
    const std::string trace_file = temporary_path("trace");
    captured_run traced = run_under(strace, {"-qq", "-o", trace_file}, command);
    std::ifstream trace(trace_file);
    std::vector<std::string> calls;
    for (std::string line; std::getline(trace, line);)
        calls.push_back(std::regex_replace(line, std::regex(" +"), " "));
    unlink(trace_file.c_str());
    if (traced.result.exit_code != 0)
        fail("strace", traced.result);
    return calls;
}

// The lines of the log that the emulator writes, with these options of its
// own, of one run of the program.
static std::vector<std::string> emulator_log(const target& emulated, const std::vector<std::string>& options)
{
    const std::string log_file = temporary_path("emulator-log");
    std::vector<std::string> command = emulated.emulator;
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), {"-D", log_file, emulated.program});
    captured_run logged = run_capturing_output(launch{.argv = command, .program = command.front()});
    std::ifstream log(log_file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    unlink(log_file.c_str());
    if (logged.result.exit_code != 0)
        fail(command.front() + " with logging", logged.result);
    return lines;
}

std::vector<std::string> emulated_system_calls(const target& emulated)
{
    std::vector<std::string> calls;
    // Each line is the process id, then the call as the emulator decoded it.
    for (const auto& line : emulator_log(emulated, {"-strace"}))
        calls.push_back(std::regex_replace(line, std::regex(R"(^\d+ +| +$)"), ""));
    return calls;
}

long emulated_instructions(const target& emulated)
{
    // One instruction to a translated block, each block logged as it runs,
    // since none is chained to the next.
    long count = 0;
    for (const auto& line : emulator_log(emulated, {"-singlestep", "-d", "exec,nochain"}))
        count += line.rfind("Trace ", 0) == 0;
    return count;
}

std::optional<long> user_space_instructions(const std::vector<std::string>& command)
{
    const std::string valgrind = find_program("valgrind");
    if (valgrind.empty())
        return std::nullopt;
    captured_run counted = run_under(valgrind, {"--tool=callgrind", "--callgrind-out-file=/dev/null"}, command);
    std::smatch collected;
    if (counted.result.exit_code != 0 ||
        !std::regex_search(counted.result.standard_error, collected, std::regex(R"(Collected : (\d+))")))
        fail("valgrind", counted.result);
    return std::stol(collected[1]);
}

long stripped_size(const std::string& path, const std::string& strip_name)
{
    const std::string strip = strip_name.find('/') == std::string::npos ? find_program(strip_name) : strip_name;
    if (strip.empty())
        throw std::runtime_error(strip_name + " (Debian package binutils) is not installed");
    const std::string stripped = temporary_path("stripped");
    outcome result = run(launch{.argv = std::vector<std::string>{strip, "-o", stripped, path}, .program = strip});
    struct stat info {};
    bool found = stat(stripped.c_str(), &info) == 0;
    unlink(stripped.c_str());
    if (result.exit_code != 0 || !found)
        fail("strip", result);
    return info.st_size;
}
