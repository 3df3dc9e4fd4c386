#pragma once
// How the emulator units are set up for a download: the ROM type they
// emulate, how many units form the chain, whether the data bits come with a
// delay after each write, and the 27010 wiring variant (lead-in block pulses
// and passes the units expect for a 27010).
#include <cstdint>

#include "base/setup_record.h"

namespace quil::sim {

struct EmulatorConfig {
    uint8_t romType = Rom27040;
    uint8_t setSplit = Split1x1;
    bool fastDelays = false;
    uint8_t pulses27010 = 12;
    uint8_t passes27010 = 1;
};

// The model's own view of each ROM type, kept apart from the program's
// tables so that it checks them rather than repeats them.
struct EmulatedRom {
    uint32_t chipSize;
    uint8_t leadInPulses;
    bool stepPulses;
    uint8_t passes;
};

EmulatedRom emulatedRom(const EmulatorConfig& config);
// Units in the chain for a SetSplit code: 1, 2 or 4.
uint8_t chainLength(uint8_t setSplit);

}  // namespace quil::sim
