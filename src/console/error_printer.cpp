// The error printer and the bell. The bell always goes through DOS, also on
// the full screen, where it sounds and draws nothing.
#include "console/console.h"

namespace quil {

namespace {
constexpr uint8_t Bell = 0x07;
constexpr ConsoleText ErrorLead = "ERROR!!!  ~";
}  // namespace

void Console::printError(bool newLineFirst, ConsoleText message) {
    if (newLineFirst) putNewLine();
    printText(ErrorLead);
    beep();
    printText(message);
}

void Console::beep() { machine_.dosCharOut(Bell); }

}  // namespace quil
