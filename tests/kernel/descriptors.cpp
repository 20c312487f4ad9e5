/*
 * Owns descriptors and moves bytes through them. Fd closes what it holds when it is reset,
 * reassigned or destroyed, and the functions that make descriptors return them wrapped in it.
 * Reads with a deadline go through read_some, which waits at most once and leaves the deadline to
 * its callers; read_to_end and read_exactly repeat it against a steady clock. Errors are thrown as
 * failures, so a case stops at the first one with its reason.
 */
#include "descriptors.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "case.h"

Fd& Fd::operator=(Fd&& other) noexcept
{
    // Without this check, a move onto itself would close the descriptor it is meant to keep.
    if (this != &other) {
        reset();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void Fd::reset()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

Pipe make_pipe(int flags)
{
    int ends[2];
    checked(pipe2(ends, O_CLOEXEC | flags), "pipe2");
    return Pipe{Fd(ends[0]), Fd(ends[1])};
}

Pipe make_stream_socket_pair()
{
    int ends[2];
    checked(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), "socketpair");
    return Pipe{Fd(ends[0]), Fd(ends[1])};
}

void set_nonblocking(int fd, bool nonblocking)
{
    // The present flags are read first because F_SETFL sets the status flags as a whole; only
    // O_NONBLOCK is to change.
    const long flags = checked(fcntl(fd, F_GETFL), "fcntl F_GETFL");
    checked(fcntl(fd, F_SETFL, nonblocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK), "fcntl F_SETFL");
}

size_t fill(int write_end)
{
    static const std::string chunk(65536, 'x');
    size_t filled = 0;
    // 64 KiB at a time is quick, but a refusal at that size need not mean that a single byte is
    // refused too, so a second round goes on byte by byte until EAGAIN.
    for (size_t size : {chunk.size(), size_t{1}}) {
        for (;;) {
            const ssize_t written = write(write_end, chunk.data(), size);
            if (written > 0) {
                filled += static_cast<size_t>(written);
                // No pipe of Linux's holds this much: its writes never block.
                require(filled < (size_t{64} << 20), "the pipe took 64 MiB without filling");
                continue;
            }
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0 && errno == EAGAIN)
                break;
            fail("filling the pipe: write answered " +
                 (written == 0 ? std::string("0") : error_name(errno)));
        }
    }
    return filled;
}

namespace {

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads once when fd is readable within the time left; returns the bytes
// read (0 at end of file), or -1 when the time ran out.
ssize_t read_some(int fd, std::string& into, double seconds_left, size_t most = 65536)
{
    pollfd readable{fd, POLLIN, 0};
    // Rounded up, so that 0.0004 s left waits 1 ms instead of spinning on waits of zero; with no
    // time left it only looks.
    const int waited = poll(&readable, 1, seconds_left > 0 ? static_cast<int>(seconds_left * 1000) + 1 : 0);
    // One more look without waiting. The -1 this may return can come before the deadline, which is
    // why the callers check the clock themselves.
    if (waited < 0 && errno == EINTR)
        return read_some(fd, into, 0, most);
    checked(waited, "poll");
    if (waited == 0)
        return -1;
    char buffer[65536];
    const ssize_t got = read(fd, buffer, most < sizeof buffer ? most : sizeof buffer);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return read_some(fd, into, 0, most);
    // A terminal whose other side has closed answers EIO at its end.
    if (got < 0 && errno == EIO)
        return 0;
    checked(got, "read");
    into.append(buffer, static_cast<size_t>(got));
    return got;
}

} // namespace

std::string read_to_end(int fd, double deadline_seconds)
{
    const auto start = std::chrono::steady_clock::now();
    std::string received;
    for (;;) {
        const ssize_t got = read_some(fd, received, deadline_seconds - seconds_since(start));
        if (got == 0)
            return received;
        if (got < 0 && seconds_since(start) >= deadline_seconds)
            fail("no end of file within " + std::to_string(static_cast<int>(deadline_seconds)) +
                 " s; received " + std::to_string(received.size()) + " bytes, ending " +
                 quoted(received.substr(received.size() > 20 ? received.size() - 20 : 0)));
    }
}

std::string read_available(int fd)
{
    std::string received;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            received.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is tested first, since errno means nothing after a read that succeeded.
        if (got == 0 || errno == EAGAIN)
            return received;
        checked(got, "read");
    }
}

std::string read_exactly(int fd, size_t n, double deadline_seconds)
{
    const auto start = std::chrono::steady_clock::now();
    std::string received;
    while (received.size() < n) {
        // Asks for no more than is still missing, so that later bytes stay in the descriptor for
        // the next read.
        const ssize_t got =
            read_some(fd, received, deadline_seconds - seconds_since(start), n - received.size());
        if (got == 0 || (got < 0 && seconds_since(start) >= deadline_seconds))
            fail("expected " + std::to_string(n) + " bytes, received " + std::to_string(received.size()) +
                 (got == 0 ? " and end of file" : " within the deadline") + ": " + quoted(received));
    }
    return received;
}

std::string quoted(const std::string& bytes)
{
    std::string text = "\"";
    // The limit of 40 counts input bytes; the escaped text can be longer, up to four characters
    // for each.
    const size_t shown = bytes.size() > 40 ? 40 : bytes.size();
    for (size_t i = 0; i < shown; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else if (c == '"' || c == '\\')
            text += std::string("\\") + static_cast<char>(c);
        else if (c >= 0x20 && c < 0x7f)
            text += static_cast<char>(c);
        else {
            static const char digits[] = "0123456789abcdef";
            // High half first: the byte 0x1b becomes \x1b.
            text += std::string("\\x") + digits[c >> 4] + digits[c & 15];
        }
    }
    text += "\"";
    if (shown < bytes.size())
        text += "... (" + std::to_string(bytes.size()) + " bytes)";
    return text;
}

Fd make_scratch_file(const std::string& folder)
{
    // mkostemp writes the chosen name over the X's, so the path must be modifiable, and unlink
    // then removes that very file.
    std::string path = folder + "/kernel_cases.XXXXXX";
    Fd file(static_cast<int>(checked(mkostemp(path.data(), O_CLOEXEC), ("mkostemp in " + folder).c_str())));
    checked(unlink(path.c_str()), "unlink");
    return file;
}

std::string file_content(int fd)
{
    std::string content;
    char buffer[4096];
    for (off_t offset = 0;;) {
        // pread leaves the descriptor's offset alone, so whoever shares it goes on from where it
        // was.
        const ssize_t got = pread(fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        checked(got, "pread");
        if (got == 0)
            return content;
        content.append(buffer, static_cast<size_t>(got));
        offset += got;
    }
}
