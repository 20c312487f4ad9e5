#include "stream.h"

#include "sigpipe.h"
#include "syscall.h"

// A kernel may end the wait while the rest still does not fit (gVisor calls a
// pipe with a byte free ready for writing, then refuses the atomic write).
// Then the program sleeps before it waits again, for the first pause and
// twice as long each time after, up to the longest, and from the first again
// once bytes go out: it keeps waiting as long as the output lives, and
// without spinning.
constexpr long first_pause = 1'000'000;      // nanoseconds: 1 ms
constexpr long longest_pause = 100'000'000;  // 100 ms

// Sleeps until fd can take data, or until a signal interrupts the wait.
static long wait_until_writable(int fd)
{
    sys::pollfd entry{fd, sys::pollout, 0};
    return sys::ppoll(&entry, 1, sys::no_timeout);
}

write_result write_all(int fd, const char* data, std::size_t size)
{
    std::size_t written = 0;
    long pause = first_pause;
    bool woken = false;  // the last wait ended, not by a signal, and no bytes went out
    while (written < size) {
        long taken = sys::write(fd, data + written, size - written);
        if (taken > 0) {
            written += static_cast<std::size_t>(taken);
            pause = first_pause;
            woken = false;
            continue;
        }
        if (taken == 0)
            return {written, sys::eio};
        if (taken == -sys::eagain) {
            // A sleep: ppoll with no descriptor. Interrupted or not, the wait
            // follows.
            if (woken) {
                sys::ppoll(nullptr, 0, pause);
                pause = 2 * pause < longest_pause ? 2 * pause : longest_pause;
            }
            taken = wait_until_writable(fd);
            woken = taken >= 0;
        }
        if (taken >= 0 || taken == -sys::eintr)
            continue;
        if (taken == -sys::epipe)
            end_by_sigpipe();
        return {written, static_cast<int>(-taken)};
    }
    return {written, 0};
}
