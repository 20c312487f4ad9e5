// The line output layer on its own, in this process: rendering, and the
// write-all behaviour under short writes, EAGAIN, EINTR, an error after part of
// the request, and a reader-less pipe.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "checked.h"
#include "child.h"
#include "runtime/line.h"
#include "runtime/stream.h"

namespace {

struct pipe_ends {
    int read = -1;
    int write = -1;
    explicit pipe_ends(int flags = 0)
    {
        int ends[2];
        checked(pipe2(ends, flags), "pipe2");
        read = ends[0];
        write = ends[1];
    }
    ~pipe_ends()
    {
        close_write();
        if (read >= 0)
            close(read);
    }
    void close_write()
    {
        if (write >= 0)
            close(write);
        write = -1;
    }
};

std::string patterned(size_t size)
{
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>('a' + (i * 7 + i / 4099) % 26);
    return data;
}

template <text... Values>
std::string printed()
{
    pipe_ends ends;
    write_result result = print_line<Values...>(ends.write);
    ends.close_write();
    std::string line = read_all(ends.read);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.written, line.size());
    return line;
}

TEST(print_line, renders_values_with_one_space_between_and_a_line_feed_after)
{
    EXPECT_EQ(printed<"Hello, World!">(), "Hello, World!\n");
    EXPECT_EQ((printed<"a", "b">()), "a b\n");
    EXPECT_EQ((printed<"one", "", "three">()), "one  three\n");
    EXPECT_EQ(printed<"">(), "\n");
    EXPECT_EQ(printed<>(), "\n");
    EXPECT_EQ(printed<"%s \"quoted\"\t\\">(), "%s \"quoted\"\t\\\n");
    // The text's bytes as they are, an embedded NUL among them.
    EXPECT_EQ((printed<"a\0b", "c">()), std::string("a\0b c\n", 6));
}

TEST(write_all, nonblocking_pipe_takes_a_large_buffer_whole_and_in_order)
{
    pipe_ends ends(O_NONBLOCK);
    const std::string data = patterned(4 << 20);  // 64 times a pipe's capacity
    std::string received;
    std::thread reader([&] {
        int flags = checked(fcntl(ends.read, F_GETFL), "fcntl");
        checked(fcntl(ends.read, F_SETFL, flags & ~O_NONBLOCK), "fcntl");
        char buffer[1000];  // small reads, so the writer meets a full pipe often
        for (ssize_t n; (n = read(ends.read, buffer, sizeof buffer)) > 0;)
            received.append(buffer, static_cast<size_t>(n));
    });
    write_result result = write_all(ends.write, data.data(), data.size());
    ends.close_write();
    reader.join();

    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.written, data.size());
    EXPECT_TRUE(received == data) << "received " << received.size() << " bytes, not the " << data.size() << " sent";
}

std::atomic<int> interruptions{0};

void count_interruption(int)
{
    interruptions.fetch_add(1);
}

// The writer blocks on a full pipe; a signal whose handler was installed
// without SA_RESTART makes that write fail with EINTR, which must be retried.
TEST(write_all, interrupted_write_is_repeated)
{
    struct sigaction action {};
    action.sa_handler = count_interruption;
    action.sa_flags = 0;  // no SA_RESTART: the kernel returns EINTR
    struct sigaction previous {};
    checked(sigaction(SIGUSR1, &action, &previous), "sigaction");

    pipe_ends ends;
    const std::string data = patterned(1 << 20);
    std::atomic<pid_t> writer_tid{0};
    write_result result{};
    std::thread writer([&] {
        writer_tid = static_cast<pid_t>(syscall(SYS_gettid));
        result = write_all(ends.write, data.data(), data.size());
        ends.close_write();  // the reader below then meets end of file, whatever was written
    });
    while (writer_tid == 0)
        std::this_thread::yield();
    const std::string syscall_file = "/proc/self/task/" + std::to_string(writer_tid) + "/syscall";
    auto blocked_in_write = [&] {
        std::ifstream file(syscall_file);
        std::string number;
        file >> number;
        return number == "1";
    };

    bool writer_blocked = true;
    for (int sent = 0; writer_blocked && sent < 3; ++sent) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(writer_blocked = blocked_in_write()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!writer_blocked)
            break;
        const int before = interruptions.load();
        ASSERT_EQ(pthread_kill(writer.native_handle(), SIGUSR1), 0);
        while (interruptions.load() == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
    std::string received(data.size(), '\0');
    for (size_t at = 0; at < received.size();) {
        ssize_t n = read(ends.read, received.data() + at, received.size() - at);
        if (n <= 0)
            break;
        at += static_cast<size_t>(n);
    }
    writer.join();
    checked(sigaction(SIGUSR1, &previous, nullptr), "sigaction");

    EXPECT_TRUE(writer_blocked) << "the writer never blocked in write";
    EXPECT_EQ(interruptions.load(), 3);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.written, data.size());
    EXPECT_TRUE(received == data);
}

TEST(write_all, reports_the_error_that_ended_the_request)
{
    int read_only = checked(open("/dev/null", O_RDONLY), "open");
    write_result result = write_all(read_only, "x", 1);
    checked(close(read_only), "close");
    EXPECT_EQ(result.error, EBADF);
    EXPECT_EQ(result.written, 0u);

    int full = checked(open("/dev/full", O_WRONLY), "open");
    result = write_all(full, "x", 1);
    checked(close(full), "close");
    EXPECT_EQ(result.error, ENOSPC);
    EXPECT_EQ(result.written, 0u);
}

// While it lives, files this process writes are limited to a size, with
// SIGXFSZ ignored, so that a write past the limit fails with EFBIG.
class limited_file_size {
public:
    explicit limited_file_size(rlim_t bytes)
    {
        checked(getrlimit(RLIMIT_FSIZE, &previous_limit_), "getrlimit");
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        checked(sigaction(SIGXFSZ, &ignore, &previous_action_), "sigaction");
        const rlimit limit{bytes, previous_limit_.rlim_max};
        checked(setrlimit(RLIMIT_FSIZE, &limit), "setrlimit");
    }
    ~limited_file_size()
    {
        setrlimit(RLIMIT_FSIZE, &previous_limit_);
        sigaction(SIGXFSZ, &previous_action_, nullptr);
    }
    limited_file_size(const limited_file_size&) = delete;
    limited_file_size& operator=(const limited_file_size&) = delete;

private:
    rlimit previous_limit_{};
    struct sigaction previous_action_ {};
};

// The file takes the first five bytes, up to its limit, and the request for
// the rest fails: the result still counts the five the file took.
TEST(write_all, counts_the_bytes_taken_before_the_error)
{
    char path[] = "/tmp/hello-layer-limited-XXXXXX";
    int fd = checked(mkstemp(path), "mkstemp");
    checked(unlink(path), "unlink");
    write_result result{};
    {
        limited_file_size limit(5);
        result = write_all(fd, greeting.data(), greeting.size());
    }

    EXPECT_EQ(result.error, EFBIG);
    EXPECT_EQ(result.written, 5u);
    EXPECT_EQ(contents_from_start(fd), "Hello");
    close(fd);
}

TEST(write_all, nothing_to_write_makes_no_request)
{
    write_result result = write_all(closed, "", 0);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.written, 0u);
}

void write_to_readerless_pipe(bool ignore, bool block)
{
    int ends[2];
    checked(pipe(ends), "pipe");
    checked(close(ends[0]), "close");
    struct sigaction disposition {};
    disposition.sa_handler = ignore ? SIG_IGN : SIG_DFL;
    checked(sigaction(SIGPIPE, &disposition, nullptr), "sigaction");
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGPIPE);
    checked(sigprocmask(block ? SIG_BLOCK : SIG_UNBLOCK, &mask, nullptr), "sigprocmask");
    write_all(ends[1], "x", 1);
    _exit(0);  // reached only if the process survived
}

TEST(write_all_death, readerless_pipe_ends_the_process_by_sigpipe)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(write_to_readerless_pipe(false, false), testing::KilledBySignal(SIGPIPE), "");
    EXPECT_EXIT(write_to_readerless_pipe(true, false), testing::KilledBySignal(SIGPIPE), "");
    EXPECT_EXIT(write_to_readerless_pipe(false, true), testing::KilledBySignal(SIGPIPE), "");
    EXPECT_EXIT(write_to_readerless_pipe(true, true), testing::KilledBySignal(SIGPIPE), "");
}

} // namespace
