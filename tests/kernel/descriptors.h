// Descriptors a case owns, and the ways it fills and reads them. Every one is
// made close-on-exec, so that the program inherits only the ends it is handed.
#pragma once

#include <cstddef>
#include <string>

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }

    int get() const { return fd_; }
    void reset();

private:
    int fd_ = -1;
};

struct Pipe {
    Fd read;
    Fd write;
};
Pipe make_pipe(int flags = 0);                   // pipe2 with O_CLOEXEC and flags
Pipe make_stream_socket_pair();                  // AF_UNIX, SOCK_STREAM
void set_nonblocking(int fd, bool nonblocking);

// Writes 'x' into a non-blocking pipe until it takes no more, not even one
// byte: the pipe's capacity depends on the kernel's page size. Returns the
// bytes written.
size_t fill(int write_end);

// Everything until end of file, within the deadline; fails naming what came
// when the deadline passes first.
std::string read_to_end(int fd, double deadline_seconds);
// What is there now, without waiting, from a non-blocking descriptor.
std::string read_available(int fd);
// Exactly n bytes, within the deadline.
std::string read_exactly(int fd, size_t n, double deadline_seconds);

// "\"Hello, World!\\n\"", escaped and cut short for a failure message.
std::string quoted(const std::string& bytes);

// A new regular file in the folder, already unlinked, open for reading and
// writing at offset 0.
Fd make_scratch_file(const std::string& folder);
// Its whole content, read at offset 0 whatever the descriptor's offset.
std::string file_content(int fd);
