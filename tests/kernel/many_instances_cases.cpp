// 64 instances started at once on one pipe: 64 whole lines, none cut or mixed
// with another, since each line is one write of under PIPE_BUF bytes.

#include <unistd.h>

#include <memory>
#include <vector>

#include "case.h"
#include "descriptors.h"
#include "hello_process.h"

namespace {

constexpr int instances = 64;

std::string instances_on_one_pipe(const Setting& setting)
{
    Pipe output = make_pipe();
    // Each child waits for the gate to close before its exec, so that the
    // instances write together rather than one after another.
    Pipe gate = make_pipe();
    const int gate_read = gate.read.get();
    const int gate_write = gate.write.get();
    std::vector<std::unique_ptr<HelloProcess>> hellos;
    for (int i = 0; i < instances; ++i)
        hellos.push_back(std::make_unique<HelloProcess>(setting, output.write.get(), [gate_read, gate_write] {
            close(gate_write);
            char none;
            while (read(gate_read, &none, 1) < 0) {
            }
        }));
    gate.write.reset();
    output.write.reset();
    const std::string received = read_to_end(output.read.get(), setting.deadline_seconds);
    for (auto& hello : hellos)
        expect_exit(hello->finish(), 0);
    require(received.size() == instances * greeting.size(),
            "the pipe received " + std::to_string(received.size()) + " bytes, expected " +
                std::to_string(instances * greeting.size()));
    for (size_t at = 0; at < received.size(); at += greeting.size())
        require(received.compare(at, greeting.size(), greeting) == 0,
                "line " + std::to_string(at / greeting.size() + 1) + " is " +
                    quoted(received.substr(at, greeting.size())));
    return {};
}

} // namespace

std::vector<Case> many_instances_cases()
{
    return {{"64_instances_on_one_pipe", instances_on_one_pipe}};
}
