#pragma once
// Simulated time for the simulated PC's interval timer: it moves only with
// the counting loop and with the program's accesses of the timer's ports.
//
// Time is reckoned in timer counts, the steps of channel 0 in mode 3: two
// counts per clock of the timer (1.193182 MHz). It is kept in 1/7000 of a
// count, so that the counting loop can be given an exact speed per 7000
// iterations, the length of the program's measurement. Every access of a
// timer port takes AccessCounts counts (an I/O instruction on the bus is
// slow), so a program that polls the counter always sees it move.
#include <cstdint>

#include "pc/timer_clock.h"

namespace quil::sim {

class SimClock final : public pc::TimerClock {
public:
    static constexpr uint32_t TicksPerCount = 7000;
    static constexpr uint32_t CountsPerClock = 2;
    static constexpr uint32_t AccessCounts = 1;

    uint64_t now() override { return now_; }
    uint64_t clocksBetween(uint64_t earlier, uint64_t later) const override {
        return (later - earlier) / (uint64_t(TicksPerCount) * CountsPerClock);
    }
    void busAccess() override { now_ += uint64_t(AccessCounts) * TicksPerCount; }

    // `iterations` passes of the counting loop.
    void runLoop(uint64_t iterations) { now_ += iterations * countsPer7000_; }
    void setCountsPer7000Iterations(uint32_t counts) { countsPer7000_ = counts; }
    uint32_t countsPer7000Iterations() const { return countsPer7000_; }
    // Whole counts since the simulated PC was switched on.
    uint64_t elapsedCounts() const { return now_ / TicksPerCount; }

private:
    uint64_t now_ = 0;  // in 1/TicksPerCount counts
    uint32_t countsPer7000_ = 0;
};

}  // namespace quil::sim
