// Writing to a stream as the kernel hands it to the process: whatever kind of
// file descriptor it is, and in whatever mode the starting process left it.
#pragma once

#include <cstddef>

inline constexpr int standard_output = 1;

// What became of a write request: how many bytes the stream took, and the
// errno value that ended the request early, or 0 when it took them all.
struct write_result {
    std::size_t written;
    int error;
};

// Hands the bytes to fd as one request, offering the rest again after a short
// write, repeating an interrupted call, and waiting (in poll, not spinning)
// while a non-blocking stream is full, sleeping a little between tries where
// the wait ends with no room still. A write that takes nothing and reports
// nothing is a failure (EIO). A stream whose reader has gone ends the process
// by SIGPIPE, as it would with SIGPIPE at its default action.
write_result write_all(int fd, const char* data, std::size_t size);
