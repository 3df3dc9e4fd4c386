#pragma once
// The Quillon units as hardware: a chain of one, two or four units on one
// parallel port, each with 512 KB of memory, following the data lines edge
// by edge. This is the model's choice of how the units work inside; the
// program binds only the order and values of its writes, reads and delays.
//
// Lines: D0 data, D1 clock, D2 strobe, D3 mode, BUSY out.
//
// D3 high (detection): the unit at the port end of the chain holds an
// eight-stage shift register. Each falling edge of D1 shifts D0 in at
// stage 1; stage 8 drives BUSY (read inverted in status bit 7). The falling
// edge, with D0 held, is used rather than the rising one because the first
// handshake write (0xFE + b) usually follows 0xFF, so D1 does not rise then.
//
// A falling edge of D3 starts a download: block counter, step counter, load
// flag and write address go to 0.
//
// D3 low (download), for all units alike (they see the same lines):
// - D1 falls while D2 is low: a shift clock. The chain of 8 x n bits shifts
//   one place towards chip 0 (the unit at the far end of the chain); the
//   bit that enters at the port end is the one an input flip-flop took at
//   the previous clock, and the flip-flop takes D0. So the n x 8 data clocks
//   of one address and its closing clock deliver exactly the n bytes, least
//   significant bit first, chip 0's byte first (it travels furthest). The
//   load flag is set.
// - D1 falls while D2 is high: a block pulse; the 4-bit block counter
//   (memory address bits 15 to 18) counts up, wrapping from 15 to 0.
// - D2 rises: the 16-bit step counter counts up; its bits 1 to 15 are
//   memory address bits 0 to 14, so each address's tail (two D2 rises) and
//   every two step pulses advance the address by one; it wraps silently.
//   When D1 is low after the edge and the load flag is set, every unit
//   stores its byte at the write address and the flag is cleared.
// - D2 falls while D1 is low: the write address is latched from the block
//   and step counters. The last such edge before the data is the address
//   start (0xF0), so the block tail's block pulse, which comes before the
//   store, does not move the byte of the address that ends the block.
//
// What the target reads: a ROM smaller than 512 KB leaves the unit's upper
// address inputs at fixed levels. The lead-in places its data: the units
// hold a chip's data from block number (lead-in pulses) on, 16 KB further
// for the types with 32768 step pulses (a 27128 or 2764 socket holds
// A14 high), and a second or fourth pass repeats it in the next regions
// (for ROM types whose socket leaves the lines that select them open). So
// chip address x reads memory address base + x, where base = lead-in x
// 32768 + (step pulses ? 16384 : 0); pass p wrote base + p x chipSize + x.
#include <cstdint>
#include <vector>

#include "emulator_config.h"

namespace quil::sim {

class EmulatorChain {
public:
    static constexpr uint32_t UnitMemorySize = 0x80000;
    static constexpr uint8_t MaxUnits = 4;

    explicit EmulatorChain(uint8_t units = 1);

    // The data register now holds `lines`.
    void linesChanged(uint8_t lines);
    bool busy() const { return detect_ & 0x80; }

    uint8_t units() const { return units_; }
    // Changes the chain length; memory is kept.
    void setUnits(uint8_t units);
    uint8_t memory(uint8_t unit, uint32_t address) const { return memory_[unit][address & (UnitMemorySize - 1)]; }
    void fillMemory(uint8_t value);
    // Stores made during this object's life, over all units' rounds.
    uint64_t stores() const { return stores_; }

private:
    void downloadEdges(uint8_t fell, uint8_t rose, uint8_t lines);
    void shiftClock(bool d0);
    void store();

    uint8_t units_;
    uint8_t lines_ = 0xFF;
    uint8_t detect_ = 0;
    bool inputFlipFlop_ = false;
    uint32_t chain_ = 0;
    uint8_t block_ = 0;
    uint16_t steps_ = 0;
    bool loaded_ = false;
    uint32_t writeAddress_ = 0;
    uint64_t stores_ = 0;
    std::vector<uint8_t> memory_[MaxUnits];
};

}  // namespace quil::sim
