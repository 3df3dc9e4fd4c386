// The bell. It always goes through DOS, also on the full screen, where it
// sounds and draws nothing.
#include "console/console.h"

namespace quil {

namespace {
constexpr uint8_t Bell = 0x07;
}  // namespace

void Console::beep() { machine_.dosCharOut(Bell); }

}  // namespace quil
