#pragma once
// The PC's parallel ports on the I/O bus: a device attached at a base
// address takes the writes of its data register (the base); a read of the
// data register gives back the last byte written there (FFh before any), a
// read of base + 1 the device's status. Every attached device hears of
// every counting-loop delay. Any other port reads FFh, as an open bus does.
#include <stdint.h>

#include <vector>

#include "pc/parallel_device.h"

namespace quil::pc {

class ParallelBus {
public:
    static constexpr uint8_t OpenBus = 0xFF;

    // A null device detaches what is at `base`.
    void attach(uint16_t base, ParallelDevice* device);
    void detachAll() { attached_.clear(); }
    ParallelDevice* deviceAt(uint16_t base) const;

    // False when no device answers at the port.
    bool write(uint16_t port, uint8_t value);
    uint8_t read(uint16_t port);
    void delayed(uint16_t iterations);

private:
    struct Attached {
        uint16_t base;
        ParallelDevice* device;
        uint8_t lastData;
    };

    std::vector<Attached> attached_;
};

}  // namespace quil::pc
