// The console starts in line mode with the colour variant of ColourTable;
// openScreen switches to the mono variant when the display calls for it.
#include "console/console.h"

namespace quil {

Console::Console(Machine& machine, const SetupState& setups)
    : machine_(machine), setups_(setups), table_(ColourTableColour) {}

}  // namespace quil
