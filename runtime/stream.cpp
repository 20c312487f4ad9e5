#include "stream.h"

#include "sigpipe.h"
#include "syscall.h"

// Sleeps until fd can take data, or until a signal interrupts the wait.
static long wait_until_writable(int fd)
{
    sys::pollfd entry{fd, sys::pollout, 0};
    return sys::ppoll(&entry, 1);
}

write_result write_all(int fd, const char* data, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        long taken = sys::write(fd, data + written, size - written);
        if (taken > 0) {
            written += static_cast<std::size_t>(taken);
            continue;
        }
        if (taken == 0)
            return {written, sys::eio};
        if (taken == -sys::eagain)
            taken = wait_until_writable(fd);
        if (taken >= 0 || taken == -sys::eintr)
            continue;
        if (taken == -sys::epipe)
            end_by_sigpipe();
        return {written, static_cast<int>(-taken)};
    }
    return {written, 0};
}
