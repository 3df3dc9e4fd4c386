#pragma once
// A device on one of the PC's parallel ports (data register at the port's
// base, status register at base + 1). Every access of the port is handed
// to it: the emulator model in the simulated PC and quil-sim, a real port
// through ppdev on Linux.
#include <stdint.h>

namespace quil::pc {

class ParallelDevice {
public:
    virtual ~ParallelDevice() = default;
    virtual void dataWritten(uint8_t value) = 0;
    // Status register as the PC reads it (bit 7 is BUSY inverted).
    virtual uint8_t status() = 0;
    // One counting-loop delay was run while this device's port was in use
    // (every attached device hears of every delay); `iterations` as the
    // program gave them, 0 meaning 65536.
    virtual void delayed(uint16_t /*iterations*/) {}
};

}  // namespace quil::pc
