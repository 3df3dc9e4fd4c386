/*
 * Turns successive values of the data lines into edges and applies them to the detection register
 * or to the download counters, shift chain and memory. The previous value in lines_ decides what
 * counts as an edge, so every write must pass through linesChanged().
 */
#include "emulator_chain.h"

namespace quil::sim {

namespace {
constexpr uint8_t D0 = 0x01, D1 = 0x02, D2 = 0x04, D3 = 0x08;
}

EmulatorChain::EmulatorChain(uint8_t units) : units_(units) {
    // All four memories are allocated whatever the chain length, so setUnits() need not touch
    // them.
    for (auto& memory : memory_) memory.assign(UnitMemorySize, 0xFF);
}

void EmulatorChain::setUnits(uint8_t units) { units_ = units; }

void EmulatorChain::fillMemory(uint8_t value) {
    for (auto& memory : memory_) memory.assign(UnitMemorySize, value);
}

void EmulatorChain::linesChanged(uint8_t lines) {
    const uint8_t fell = lines_ & ~lines;
    const uint8_t rose = ~lines_ & lines;
    lines_ = lines;
    if (fell & D3) {
        block_ = 0;
        steps_ = 0;
        loaded_ = false;
        writeAddress_ = 0;
    }
    if (lines & D3) {
        if (fell & D1) detect_ = uint8_t((detect_ << 1) | (lines & D0));
        return;
    }
    downloadEdges(fell, rose, lines);
}

void EmulatorChain::downloadEdges(uint8_t fell, uint8_t rose, uint8_t lines) {
    if (fell & D1) {
        if (lines & D2)
            block_ = uint8_t((block_ + 1) & 0x0F);
        else
            shiftClock(lines & D0);
    }
    if (rose & D2) {
        ++steps_;
        if (!(lines & D1) && loaded_) store();
    }
    // Block 12 with 6 steps latches 0x60003.
    if ((fell & D2) && !(lines & D1)) writeAddress_ = uint32_t(block_) * 0x8000 + (steps_ >> 1);
}

void EmulatorChain::shiftClock(bool d0) {
    const unsigned topBit = 8u * units_ - 1;
    chain_ = (chain_ >> 1) | (uint32_t(inputFlipFlop_) << topBit);
    // With four units the mask's shift would be 32, undefined for a 32-bit value, and no spare
    // bits need clearing.
    if (units_ < MaxUnits) chain_ &= (uint32_t(1) << (topBit + 1)) - 1;
    inputFlipFlop_ = d0;
    loaded_ = true;
}

void EmulatorChain::store() {
    for (uint8_t unit = 0; unit < units_; ++unit) memory_[unit][writeAddress_] = uint8_t(chain_ >> (8 * unit));
    loaded_ = false;
    ++stores_;
}

}  // namespace quil::sim
