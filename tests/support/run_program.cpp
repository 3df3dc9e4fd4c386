/*
 * Runs code on the simulated PC and turns the exception that ends a run into an exit status.
 */
#include "support/run_program.h"

namespace quil::test {

ProgramParts makeProgram(sim::SimPc& pc) { return ProgramParts(pc); }

// Only sim::Terminated is caught; another exception passes through to the caller.
std::optional<int> catchExit(const std::function<void()>& body) {
    try {
        body();
    } catch (const sim::Terminated& end) {
        return end.status;
    }
    return std::nullopt;
}

int runProgram(sim::SimPc& pc, const std::string& commandTail) {
    pc.setCommandTail(commandTail);
    auto program = makeProgram(pc);
    auto status = catchExit([&] { program.run(); });
    return status ? *status : -1;
}

}  // namespace quil::test
