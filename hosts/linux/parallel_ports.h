#pragma once
// The PC's parallel ports LPT1 to LPT4 on Linux, and their table of base
// addresses.
//
// LPTn is /dev/parport(n-1). Each LPT whose device node exists gets a base
// address, the one that port has on a PC: 378h, 278h, 3BCh, 2BCh for LPT1
// to LPT4 (the addresses only route the program's port accesses; nothing is
// written to the real I/O space), and its ppdev port is attached there on
// the PC's bus (pc/parallel_bus.h); an LPT without a node has the word 0,
// so the program skips it.
//
// For quil-sim a simulated device takes the place of the real ports: it sits
// on one LPT at that LPT's base, every other word is 0 and no device node
// is touched.
#include <stdint.h>

#include <array>
#include <memory>
#include <string>

#include "linux/ppdev_port.h"
#include "pc/parallel_bus.h"
#include "pc/parallel_device.h"

namespace quil::host {

class ParallelPorts {
public:
    static constexpr unsigned PortCount = 4;
    static constexpr std::array<uint16_t, PortCount> Bases = {0x378, 0x278, 0x3BC, 0x2BC};
    static constexpr uint8_t OpenBus = pc::ParallelBus::OpenBus;

    // Looks for `nodePrefix`0 to `nodePrefix`3 ("/dev/parport0" ...).
    ParallelPorts(pc::ParallelBus& bus, PpdevPort::Report report, const std::string& nodePrefix = "/dev/parport");

    uint16_t base(unsigned index) const { return index < PortCount ? bases_[index] : 0; }
    void attachSimulated(unsigned index, pc::ParallelDevice* device);
    // Releases every real port (from the exit path and the signal guard).
    void releaseAll();

private:
    pc::ParallelBus& bus_;
    std::array<uint16_t, PortCount> bases_{};
    std::array<std::unique_ptr<PpdevPort>, PortCount> real_;
};

}  // namespace quil::host
