// A pipe or a socket whose reader has gone before the line is written: the
// program ends by SIGPIPE, also when started with SIGPIPE ignored, blocked, or
// both. As PID 1 of a PID namespace, where the kernel drops the signals its
// first process does not handle, even the one it raises itself, it exits 1.

#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "case.h"
#include "descriptors.h"
#include "hello_process.h"

namespace {

enum class Sigpipe { by_default, ignored, blocked, ignored_and_blocked };

void set_sigpipe(Sigpipe state)
{
    if (state == Sigpipe::ignored || state == Sigpipe::ignored_and_blocked)
        signal(SIGPIPE, SIG_IGN);
    if (state == Sigpipe::blocked || state == Sigpipe::ignored_and_blocked) {
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        sigprocmask(SIG_BLOCK, &pipe_signal, nullptr);
    }
}

template <bool socket, Sigpipe state>
std::string reader_gone(const Setting& setting)
{
    Pipe output = socket ? make_stream_socket_pair() : make_pipe();
    output.read.reset();
    HelloProcess hello(setting, output.write.get(), [] { set_sigpipe(state); });
    expect_killed_by(hello.finish(), SIGPIPE);
    return {};
}

std::string hello_as_pid1_reader_gone(const Setting& setting)
{
    if (unshare(CLONE_NEWPID) != 0) {
        if (errno == EPERM)
            refused("a PID namespace of its own needs CAP_SYS_ADMIN (not root), or this environment refuses it");
        if (errno == EINVAL)
            skip("this kernel has no PID namespaces (CONFIG_PID_NS)");
        fail("unshare(CLONE_NEWPID) failed: " + error_name(errno));
    }
    Pipe output = make_pipe();
    output.read.reset();
    HelloProcess hello(setting, output.write.get(), [] {
        if (getpid() != 1)
            _exit(125);
    });
    const Ending ending = hello.finish();
    require(!(ending.exited && ending.code == 125), "hello's process was not PID 1 of its namespace");
    // Linux lets no signal that PID 1 does not handle kill it; gVisor
    // delivers it.
    if (!ending.exited && ending.signal == SIGPIPE) {
        expect_killed_by(ending, SIGPIPE);
        return "killed by SIGPIPE: this kernel delivers the signal to PID 1";
    }
    expect_exit(ending, 1);
    return "exit 1: the kernel dropped the SIGPIPE that PID 1 does not handle";
}

} // namespace

std::vector<Case> reader_gone_cases()
{
    return {
        {"pipe_reader_gone", reader_gone<false, Sigpipe::by_default>},
        {"pipe_reader_gone_sigpipe_ignored", reader_gone<false, Sigpipe::ignored>},
        {"pipe_reader_gone_sigpipe_blocked", reader_gone<false, Sigpipe::blocked>},
        {"pipe_reader_gone_sigpipe_ignored_and_blocked", reader_gone<false, Sigpipe::ignored_and_blocked>},
        {"socket_reader_gone", reader_gone<true, Sigpipe::by_default>},
        {"socket_reader_gone_sigpipe_ignored", reader_gone<true, Sigpipe::ignored>},
        {"socket_reader_gone_sigpipe_blocked", reader_gone<true, Sigpipe::blocked>},
        {"socket_reader_gone_sigpipe_ignored_and_blocked", reader_gone<true, Sigpipe::ignored_and_blocked>},
        {"hello_as_pid1_reader_gone", hello_as_pid1_reader_gone},
    };
}
