#pragma once
// The one end of every run, and the report of every fatal error. The parts
// that hold something open register a close step; the end of a run takes
// the steps in reverse order of registration, prints CR LF and terminates.
#include <stdint.h>
#include "machine/machine.h"
#include "base/console_output.h"
#include "base/console_text.h"

namespace quil {

// Exit statuses: 0 for a run that did its job (a cancelled menu included),
// 1 after a fatal error or a failed download, so scripts can tell them apart.
inline constexpr uint8_t ExitSuccess = 0;
inline constexpr uint8_t ExitFailure = 1;

// For a report whose message needs no prefix naming an operation.
inline constexpr ConsoleText NoPrefix = "~";

// What the end of a run does for one part: close what it holds open without
// writing anything more.
class CloseStep {
public:
    virtual void closeAtExit() = 0;

protected:
    ~CloseStep() = default;
};

inline constexpr uint8_t CloseStepLimit = 4;

class ExitPath {
public:
    ExitPath(Machine& machine, ConsoleOutput& console) : machine_(machine), console_(console) {}

    // Registered once, when the part is built; at most CloseStepLimit.
    void addCloseStep(CloseStep& step);

    [[noreturn]] void exitProgram(uint8_t status);
    // CR LF, the prefix that names the failed operation (NoPrefix for none),
    // "ERROR!!!  ", the bell, the message (which ends with its own new
    // line); then the end of the run with ExitFailure.
    [[noreturn]] void failWith(ConsoleText prefix, ConsoleText message);

private:
    Machine& machine_;
    ConsoleOutput& console_;
    CloseStep* steps_[CloseStepLimit] = {};
    uint8_t stepCount_ = 0;
};

}  // namespace quil
