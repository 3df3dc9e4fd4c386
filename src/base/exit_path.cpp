#include "base/exit_path.h"

namespace quil {

namespace {

constexpr ConsoleText NewLine = "`~";
constexpr ConsoleText ErrorLead = "ERROR!!!  ~";

}  // namespace

void ExitPath::addCloseStep(CloseStep& step) {
    if (stepCount_ < CloseStepLimit) steps_[stepCount_++] = &step;
}

// Whatever the run left open is closed without writing anything more: the
// file layer's buffer is dropped and the cache file's dirty pages are lost.
void ExitPath::exitProgram(uint8_t status) {
    for (uint8_t i = stepCount_; i > 0; --i) steps_[i - 1]->closeAtExit();
    console_.printText(NewLine);
    machine_.dosTerminate(status);
    // The terminate service never returns; the compiler cannot see that
    // through the virtual call.
    __builtin_unreachable();
}

// The bell always goes through DOS, also on the full screen, where the
// report is drawn at the window cursor and the screen is left standing.
void ExitPath::failWith(ConsoleText prefix, ConsoleText message) {
    console_.printText(NewLine);
    console_.printText(prefix);
    console_.printText(ErrorLead);
    console_.beep();
    console_.printText(message);
    exitProgram(ExitFailure);
}

}  // namespace quil
