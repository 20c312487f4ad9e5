// The normal run's system calls, seen by ptrace on this kernel: exactly one
// write of the 14 bytes to standard output, then exit_group. The numbers come
// from this processor's headers, and PTRACE_GET_SYSCALL_INFO (Linux 5.3) reads
// them the same way on every processor.

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "case.h"
#include "descriptors.h"
#include "hello_process.h"

namespace {

struct Call {
    uint64_t number;
    uint64_t arguments[6];
};

std::string describe(const std::vector<Call>& calls)
{
    std::string text;
    for (const Call& call : calls)
        text += (text.empty() ? "" : ", ") + std::to_string(call.number);
    return "[" + text + "]";
}

std::string system_calls_are_write_and_exit_group(const Setting& setting)
{
    Pipe output = make_pipe();
    HelloProcess hello(setting, output.write.get(), [] {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(126);
    });
    output.write.reset();

    // The first stop is the SIGTRAP after the exec, before the program's
    // first instruction.
    int status = hello.next_status(setting.deadline_seconds);
    if (hello.ended()) {
        const Ending ending = hello.finish();
        fail("hello did not stop after its exec under PTRACE_TRACEME: " + ::describe(ending));
    }
    require(WIFSTOPPED(status) && WSTOPSIG(status) == SIGTRAP,
            "the first stop is not the exec's SIGTRAP: status " + std::to_string(status));
    checked(ptrace(PTRACE_SETOPTIONS, hello.pid(), nullptr,
                   reinterpret_cast<void*>(static_cast<long>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL))),
            "ptrace PTRACE_SETOPTIONS");

    std::vector<Call> calls;
    std::vector<int> signals;
    int signal_to_deliver = 0;
    for (;;) {
        const long delivered = signal_to_deliver;
        checked(ptrace(PTRACE_SYSCALL, hello.pid(), nullptr, reinterpret_cast<void*>(delivered)), "ptrace PTRACE_SYSCALL");
        signal_to_deliver = 0;
        status = hello.next_status(setting.deadline_seconds);
        if (hello.ended())
            break;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signals.push_back(WSTOPSIG(status));
            signal_to_deliver = WSTOPSIG(status);
            continue;
        }
        __ptrace_syscall_info info{};
        if (ptrace(PTRACE_GET_SYSCALL_INFO, hello.pid(), reinterpret_cast<void*>(sizeof info), &info) < 0) {
            // Linux has it since 5.3, but only where the processor's port
            // has the architecture tracehook (m68k's and alpha's have none).
            if (errno == EIO || errno == EINVAL)
                skip("this kernel has no PTRACE_GET_SYSCALL_INFO (Linux 5.3, where the port has the tracehook): " +
                     error_name(errno));
            fail("ptrace PTRACE_GET_SYSCALL_INFO failed: " + error_name(errno));
        }
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
            Call call{info.entry.nr, {}};
            for (int i = 0; i < 6; ++i)
                call.arguments[i] = info.entry.args[i];
            calls.push_back(call);
        }
        require(calls.size() <= 100, "hello made over 100 system calls: " + describe(calls));
    }

    const std::string received = read_to_end(output.read.get(), setting.deadline_seconds);
    const Ending ending = hello.finish();
    require(!(ending.exited && ending.code == 126), "PTRACE_TRACEME failed in the child");
    expect_exit(ending, 0);
    require(received == greeting, "the pipe received " + quoted(received));
    require(signals.empty(), "hello received signal " + std::to_string(signals.empty() ? 0 : signals[0]));
    require(calls.size() == 2 && calls[0].number == SYS_write && calls[1].number == SYS_exit_group,
            "the system calls were " + describe(calls) + ", expected [" + std::to_string(SYS_write) + ", " +
                std::to_string(SYS_exit_group) + "] (write, exit_group)");
    require(calls[0].arguments[0] == 1 && calls[0].arguments[2] == greeting.size(),
            "the write was to descriptor " + std::to_string(calls[0].arguments[0]) + " of " +
                std::to_string(calls[0].arguments[2]) + " bytes, expected 1 and 14");
    require(calls[1].arguments[0] == 0, "exit_group's status is " + std::to_string(calls[1].arguments[0]));
    return {};
}

} // namespace

std::vector<Case> system_call_cases()
{
    return {{"system_calls_are_write_and_exit_group", system_calls_are_write_and_exit_group}};
}
