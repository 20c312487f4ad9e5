// A deadline for every test: one still running after it has hung (in the
// layer's own code, say, which runs in this process and no child deadline
// covers). The process then ends at once, failing, with the name of the test
// and the system call it was blocked in, so that a hang costs seconds, not
// the runner's whole timeout.

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "child.h"

namespace {

class deadline : public testing::EmptyTestEventListener {
public:
    // Longer than any child's own deadline, which fails the test more
    // precisely when a child hangs.
    explicit deadline(std::chrono::seconds limit) : limit_(limit), watchdog_([this] { watch(); }) {}

    ~deadline() override
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        watchdog_.join();
    }

    void OnTestStart(const testing::TestInfo& test) override
    {
        std::lock_guard lock(mutex_);
        running_ = std::string(test.test_suite_name()) + "." + test.name();
        thread_ = static_cast<pid_t>(syscall(SYS_gettid));
        ends_ = std::chrono::steady_clock::now() + limit_;
        changed_.notify_all();
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        std::lock_guard lock(mutex_);
        running_.clear();
        changed_.notify_all();
    }

private:
    void watch()
    {
        std::unique_lock lock(mutex_);
        while (!done_) {
            if (running_.empty()) {
                changed_.wait(lock);
                continue;
            }
            if (changed_.wait_until(lock, ends_) == std::cv_status::no_timeout ||
                std::chrono::steady_clock::now() < ends_)
                continue;
            const std::string call = blocked_call("/proc/self/task/" + std::to_string(thread_) + "/syscall");
            std::fprintf(stderr, "\n%s had not ended after %lld s, blocked in %s: the test has hung\n",
                         running_.c_str(), static_cast<long long>(limit_.count()), call.c_str());
            std::fflush(stderr);
            _exit(1);
        }
    }

    const std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string running_;
    pid_t thread_ = 0;
    std::chrono::steady_clock::time_point ends_;
    bool done_ = false;
    std::thread watchdog_;
};

// Set up before main runs, so that every test, from the first, has it.
[[maybe_unused]] const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new deadline(3 * default_deadline()));
    return true;
}();

} // namespace
