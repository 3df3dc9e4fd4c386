#pragma once
// Running the program, or one piece of it, on the simulated PC.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "support/program_parts.h"
#include "sim/sim_pc.h"

namespace quil::test {

// Builds a fresh Program on `pc` with the given command tail (without the
// CR) and runs it to its end; returns the exit status.
int runProgram(sim::SimPc& pc, const std::string& commandTail);

// A fresh Program on `pc`, for tests that call its parts directly.
ProgramParts makeProgram(sim::SimPc& pc);

// Runs `body`; returns the exit status when it ended the run through the
// terminate service, or nullopt when it returned normally.
std::optional<int> catchExit(const std::function<void()>& body);

}  // namespace quil::test
