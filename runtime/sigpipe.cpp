#include "sigpipe.h"

#include "syscall.h"

void end_by_sigpipe()
{
    // A handler cannot survive exec, so the inherited disposition is either the
    // default or ignore; the mask, though, is inherited as it was.
    const sys::kernel_sigaction default_action{};
    sys::rt_sigaction(sys::sigpipe, &default_action);
    sys::kill(sys::getpid(), sys::sigpipe);
    // Pending if blocked: unblocking delivers it before this call returns.
    const sys::signal_set sigpipe_only{1ul << (sys::sigpipe - 1)};
    sys::rt_sigprocmask(sys::sig_unblock, &sigpipe_only);
}
