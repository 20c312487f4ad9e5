// Running the program under its emulator's gdb stub, driven by gdb-multiarch
// in batch mode, to stop it at chosen instructions and read or set registers
// there: what qemu-user does not check (the stack's alignment, which
// registers a system call changes) is then checked by the test itself. Where
// to stop comes from the unstripped build, by the processor's own objdump.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child.h"
#include "target.h"

struct instruction {
    unsigned long address;
    std::string text;  // mnemonic and operands, as objdump shows them
};

// Every instruction of the program's code, in address order, as objdump
// shows it with these options besides -d.
std::vector<instruction> disassembly(const target& program, const std::vector<std::string>& options = {});

// The addresses at which a function's code is entered: where its label is in
// the disassembly, and where the ABI gives it a second entry point (ppc64
// ELFv2's local entry, which skips the setup of the TOC pointer; on alpha the
// one past the load of $gp), that one too. Empty if there is no such
// function.
std::vector<unsigned long> entry_points(const target& program, const std::string& function);

// The addresses at which the program resumes after each of its system-call
// instructions: the next instruction's, or the fact's offset from the
// system-call instruction.
std::vector<unsigned long> system_call_returns(const target& program);

// Why the program cannot be run under a gdb stub here ("" when it can).
std::string debugging_unavailable(const target& program);

struct stop {
    unsigned long address;
    std::vector<std::string> commands;  // gdb commands run there, before it goes on
};

// One run of the program under gdb: gdb is started first and connects as soon
// as the emulator, started by the caller with command(), listens on a unix
// socket in the current folder. Once connected it runs the commands first, an
// error in which ends gdb and the run; then at each stop it runs the stop's
// commands and continues. Every signal passes to the program unseen. Where a
// stop's commands set a breakpoint of their own, the program stops there
// once, and gdb runs the commands then and, unless they end the run,
// continues.
class debug_session {
public:
    debug_session(const target& program, const std::vector<stop>& stops, const std::vector<std::string>& first = {},
                  const std::vector<std::string>& then = {});
    ~debug_session();
    debug_session(const debug_session&) = delete;
    debug_session& operator=(const debug_session&) = delete;

    // The emulator's command, which starts the program with this environment
    // and waits for gdb.
    std::vector<std::string> command(const std::vector<std::string>& environment = {}) const;
    // Waits for gdb to end, and gives what it printed.
    std::string finish();

private:
    const target& program_;
    std::string socket_;
    std::string script_;
    int output_ = -1;
    std::unique_ptr<child> gdb_;
};
