// The whole cost of the program is its process: exec, one write, exit. This
// measures that cost for hello, for the hand-written limit (reference), and
// for what a user would otherwise write or pick, each spawned with standard
// output on /dev/null and waited for. Then, figures that do not depend on
// the machine's load: instructions, system calls and stripped size.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "measure.h"

namespace {

struct program {
    std::string name;
    std::vector<std::string> command;
    std::vector<char*> argv;  // points into command

    program(std::string program_name, std::vector<std::string> words)
        : name(std::move(program_name)), command(std::move(words))
    {
        for (auto& word : command)
            argv.push_back(word.data());
        argv.push_back(nullptr);
    }
    program(const program&) = delete;
};

struct spawned_run {
    double seconds = 0;
    long minor_faults = 0;
    bool succeeded = false;
};

spawned_run run_once(const program& p, const posix_spawn_file_actions_t& to_dev_null)
{
    char* no_environment[] = {nullptr};
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = -1;
    if (posix_spawn(&pid, p.argv[0], &to_dev_null, nullptr, p.argv.data(), no_environment) != 0)
        return {};
    int status = 0;
    rusage usage{};
    pid_t waited = wait4(pid, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    return {static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9,
            usage.ru_minflt, waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

double median(std::vector<double> values)
{
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

struct timing {
    double ratio = 0;
    double median_us = 0;
    double minor_faults = 0;
};

std::map<std::string, timing> timings;  // the last reported run of each benchmark

// Whether a benchmark reported an error: the library itself then goes on
// and ends well, so main fails the process for it.
bool error_reported = false;

void report_error(benchmark::State& state, const char* message)
{
    state.SkipWithError(message);
    error_reported = true;
}

// Each iteration runs the program and the reference back to back, in turn
// first, so that both meet the same machine; the ratio is of their medians.
void start_to_exit(benchmark::State& state, const program* own, const program* reference)
{
    posix_spawn_file_actions_t to_dev_null;
    posix_spawn_file_actions_init(&to_dev_null);
    posix_spawn_file_actions_addopen(&to_dev_null, 1, "/dev/null", O_WRONLY, 0);
    std::vector<double> own_times, reference_times;
    long faults = 0;
    bool own_first = true;
    for (auto _ : state) {
        spawned_run mine, limit;
        if (own_first) {
            mine = run_once(*own, to_dev_null);
            limit = run_once(*reference, to_dev_null);
        } else {
            limit = run_once(*reference, to_dev_null);
            mine = run_once(*own, to_dev_null);
        }
        own_first = !own_first;
        if (!mine.succeeded || !limit.succeeded) {
            report_error(state, "a run did not exit 0");
            break;
        }
        own_times.push_back(mine.seconds);
        reference_times.push_back(limit.seconds);
        faults += mine.minor_faults;
        state.SetIterationTime(mine.seconds);
    }
    posix_spawn_file_actions_destroy(&to_dev_null);
    if (own_times.empty())
        return;
    timing result{median(own_times) / median(reference_times), median(own_times) * 1e6,
                  static_cast<double>(faults) / static_cast<double>(own_times.size())};
    state.counters["ratio"] = result.ratio;
    state.counters["median_us"] = result.median_us;
    state.counters["minflt"] = result.minor_faults;
    timings[own->name] = result;
}

std::string or_unknown(const std::optional<long>& value)
{
    return value ? std::to_string(*value) : "n/a";
}

} // namespace

int main(int argc, char** argv)
{
    // A deque, so that the benchmarks can hold pointers to its programs.
    std::deque<program> programs;
    programs.emplace_back("hello", under_test().command());
    const program& reference = programs.emplace_back("reference", std::vector<std::string>{REFERENCE_PATH});
    programs.emplace_back("C++ iostream, dynamic", std::vector<std::string>{IOSTREAM_DYNAMIC_PATH});
    programs.emplace_back("C++ iostream, static", std::vector<std::string>{IOSTREAM_STATIC_PATH});
    programs.emplace_back("C stdio, static", std::vector<std::string>{STDIO_STATIC_PATH});
    if (std::string echo = find_program("echo"); !echo.empty())
        programs.emplace_back("echo (" + echo + ")", std::vector<std::string>{echo, "Hello, World!"});

    benchmark::Initialize(&argc, argv);
    for (const program& p : programs)
        benchmark::RegisterBenchmark(("start_to_exit/" + p.name).c_str(), start_to_exit, &p, &reference)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n| program | time / reference | instructions | system calls after exec | stripped bytes | minor page faults |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const program& p : programs) {
        auto calls = system_calls(p.command);
        const timing& t = timings[p.name];
        std::printf("| %s | %.3f | %s | %s | %ld | %.1f |\n", p.name.c_str(), t.ratio,
                    or_unknown(user_space_instructions(p.command)).c_str(),
                    or_unknown(calls ? std::optional<long>(static_cast<long>(calls->size()) - 1) : std::nullopt).c_str(),
                    stripped_size(p.command[0]), t.minor_faults);
    }
    if (error_reported)
        std::fprintf(stderr, "a benchmark reported an error\n");
    return error_reported ? 1 : 0;
}
