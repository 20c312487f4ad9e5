#include "debugger.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "measure.h"

namespace {

std::string located(const std::string& name)
{
    return name.find('/') == std::string::npos ? find_program(name) : name;
}

// What the program's objdump prints with these options.
std::string objdump(const target& program, const std::vector<std::string>& options)
{
    const std::string tool = located(program.objdump);
    if (tool.empty())
        throw std::runtime_error(program.objdump + " (Debian package binutils) is not installed");
    std::vector<std::string> argv{tool};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(program.program);
    captured_run listed = run_capturing_output(launch{.argv = argv, .program = tool});
    if (listed.result.exit_code != 0)
        throw std::runtime_error(tool + " failed: " + listed.result.standard_error);
    return listed.output;
}

std::string hex(unsigned long value)
{
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

// A name unique to this process and call, for files in the current folder.
std::string unique_name(const std::string& stem)
{
    static std::atomic<int> sessions{0};
    return stem + "-" + std::to_string(getpid()) + "-" + std::to_string(sessions++);
}

} // namespace

std::vector<instruction> disassembly(const target& program, const std::vector<std::string>& options)
{
    // "  4000b0:\t50                   \tpush   %rax": the address, the bytes,
    // the instruction. A line of bytes alone continues the one before.
    static const std::regex line(R"(^ *([0-9a-f]+):\t[^\t]*\t(.*[^[:space:]])[[:space:]]*$)");
    std::vector<instruction> instructions;
    std::vector<std::string> all{"-d"};
    all.insert(all.end(), options.begin(), options.end());
    std::istringstream listing(objdump(program, all));
    std::smatch parts;
    for (std::string text; std::getline(listing, text);)
        if (std::regex_match(text, parts, line))
            instructions.push_back({std::stoul(parts[1], nullptr, 16), parts[2]});
    return instructions;
}

std::vector<unsigned long> entry_points(const target& program, const std::string& function)
{
    std::vector<unsigned long> entries;
    // The code's label in the disassembly, "00000000004000b0 <main>:"; where
    // the symbol names a function descriptor (ppc64's ELFv1), objdump labels
    // the code it points to with a dot before the name.
    static const std::regex label(R"(^([0-9a-f]+) <(.*)>:$)");
    std::istringstream listing(objdump(program, {"-d"}));
    std::smatch parts;
    for (std::string text; std::getline(listing, text);)
        if (std::regex_match(text, parts, label) && (parts[2] == function || parts[2] == "." + function))
            entries.push_back(std::stoul(parts[1], nullptr, 16));
    // "00000000100000b0 g     F .text\t0000000000000048 0x60 main": the value,
    // ..., the size, st_other where objdump shows it, the name.
    static const std::regex line(R"(^([0-9a-f]+) .*\t[0-9a-f]+ 0x([0-9a-f]+) (.*)$)");
    std::istringstream symbols(objdump(program, {"-t"}));
    for (std::string text; std::getline(symbols, text);) {
        if (!std::regex_match(text, parts, line) || parts[3] != function)
            continue;
        const unsigned long value = std::stoul(parts[1], nullptr, 16);
        const unsigned long other = std::stoul(parts[2], nullptr, 16);
        // The ELFv2 local entry point, which skips the setup of the TOC
        // pointer: its offset from the global one, coded in st_other.
        if (program.elf_machine == EM_PPC64 && PPC64_LOCAL_ENTRY_OFFSET(other) > 0)
            entries.push_back(value + PPC64_LOCAL_ENTRY_OFFSET(other));
        // Alpha: a function that begins with the standard two-instruction
        // load of $gp is entered past it by callers that share its $gp.
        if (program.elf_machine == EM_ALPHA && (other & STO_ALPHA_STD_GPLOAD) == STO_ALPHA_STD_GPLOAD)
            entries.push_back(value + 8);
    }
    return entries;
}

std::vector<unsigned long> system_call_returns(const target& program)
{
    const std::regex system_call(program.syscall_instruction, std::regex::extended);
    const std::vector<instruction> code = disassembly(program);
    std::vector<unsigned long> returns;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (!std::regex_search(code[i].text, system_call))
            continue;
        if (program.syscall_return_offset)
            returns.push_back(code[i].address + static_cast<unsigned long>(*program.syscall_return_offset));
        else if (i + 1 < code.size())
            returns.push_back(code[i + 1].address);
    }
    return returns;
}

std::string debugging_unavailable(const target& program)
{
    if (program.debug_emulator.empty())
        return "no emulator with a gdb stub is known for this build";
    if (located(program.debug_emulator.front()).empty())
        return program.debug_emulator.front() + " (Debian package qemu-user) is not installed";
    if (find_program("gdb-multiarch").empty())
        return "gdb-multiarch (Debian package gdb-multiarch) is not installed";
    if (located(program.objdump).empty())
        return program.objdump + " (Debian package binutils or the cross binutils) is not installed";
    return "";
}

debug_session::debug_session(const target& program, const std::vector<stop>& stops,
                             const std::vector<std::string>& first, const std::vector<std::string>& then)
    : program_(program), socket_(unique_name("gdb") + ".socket"), script_(unique_name("gdb") + ".script")
{
    std::ofstream script(script_);
    script << "set pagination off\nset confirm off\nset width 0\n"
              "handle all nostop noprint pass\n"
              "file " << program.program << "\n"
              // The emulator makes its socket when it starts, and listens on
              // it a moment later: try until it answers.
              "python\nimport time\n"
              "for attempt in range(1000):\n"
              "    try:\n"
              "        gdb.execute('target remote " << socket_ << "')\n"
              "        break\n"
              "    except gdb.error:\n"
              "        time.sleep(0.01)\n"
              "else:\n"
              "    raise gdb.GdbError('no emulator listens on " << socket_ << "')\n"
              "end\n";
    for (const std::string& command : first)
        script << command << "\n";
    for (const stop& at : stops) {
        script << "break *" << hex(at.address) << "\ncommands\nsilent\n";
        for (const std::string& command : at.commands)
            script << command << "\n";
        script << "continue\nend\n";
    }
    script << "continue\n";
    if (!then.empty()) {
        for (const std::string& command : then)
            script << command << "\n";
        script << "continue\n";
    }
    script.close();

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    const std::string gdb = find_program("gdb-multiarch");
    try {
        // With a home that does not exist, as Debian gives users without
        // one: gdb reads nothing there (-nx) and writes nothing.
        gdb_ = std::make_unique<child>(launch{.stdout_fd = ends[1],
                                              .argv = std::vector<std::string>{gdb, "-batch", "-nx", "-x", script_},
                                              .env = {"HOME=/nonexistent"},
                                              .program = gdb});
    } catch (...) {
        close(ends[0]);
        close(ends[1]);
        throw;
    }
    close(ends[1]);
    output_ = ends[0];
}

debug_session::~debug_session()
{
    gdb_.reset();  // kills gdb if it is still running
    if (output_ >= 0)
        close(output_);
    unlink(script_.c_str());
    unlink(socket_.c_str());
}

std::vector<std::string> debug_session::command(const std::vector<std::string>& environment) const
{
    std::vector<std::string> result;
    for (const std::string& word : program_.debug_emulator)
        result.push_back(result.empty() ? located(word) : word);
    result.insert(result.end(), {"-g", socket_});
    for (const auto& variable : environment)
        result.insert(result.end(), {"-E", variable});
    result.push_back(program_.program);
    return result;
}

std::string debug_session::finish()
{
    std::string printed = read_all(output_);
    outcome ended = gdb_->wait();
    gdb_.reset();
    return printed + ended.standard_error;
}
