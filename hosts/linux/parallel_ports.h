#pragma once
// The PC's parallel ports LPT1 to LPT4 and their table of base addresses.
//
// LPTn is /dev/parport(n-1). Each LPT whose device node exists gets a base
// address, the one that port has on a PC: 378h, 278h, 3BCh, 2BCh for LPT1
// to LPT4 (the addresses only route the program's port accesses; nothing is
// written to the real I/O space); an LPT without a node has the word 0, so
// the program skips it. The data register is at the base, the status
// register at base + 1. The control register (base + 2) is not used by the
// program: writes to it are dropped and it reads 0xFF, as do reads of any
// address that is not a port.
//
// For quil-sim a simulated device takes the place of the real ports: it sits
// on one LPT at that LPT's base, every other word is 0 and no device node
// is touched.
#include <stdint.h>

#include <array>
#include <memory>
#include <string>

#include "linux/ppdev_port.h"
#include "pc/parallel_device.h"

namespace quil::host {

class ParallelPorts {
public:
    static constexpr unsigned PortCount = 4;
    static constexpr std::array<uint16_t, PortCount> Bases = {0x378, 0x278, 0x3BC, 0x2BC};
    static constexpr uint8_t OpenBus = 0xFF;

    // Looks for `nodePrefix`0 to `nodePrefix`3 ("/dev/parport0" ...).
    explicit ParallelPorts(PpdevPort::Report report, const std::string& nodePrefix = "/dev/parport");

    uint16_t base(unsigned index) const { return index < PortCount ? slots_[index].base : 0; }
    void write(uint16_t port, uint8_t value);
    uint8_t read(uint16_t port);

    void attachSimulated(unsigned index, pc::ParallelDevice* device);
    // A counting-loop delay ran: the simulated device is told of it.
    void delayed(uint16_t iterations);
    // Releases every real port (from the exit path and the signal guard).
    void releaseAll();

private:
    struct Slot {
        uint16_t base = 0;
        std::unique_ptr<PpdevPort> device;
        pc::ParallelDevice* simulated = nullptr;
        uint8_t lastData = 0;
    };

    Slot* slotAt(uint16_t base);

    std::array<Slot, PortCount> slots_;
};

}  // namespace quil::host
