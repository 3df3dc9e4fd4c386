#pragma once
// The time base of the interval timer on the CPU host: the instructions the
// processor has executed, at a stated rate. `countsPer7000` timer counts
// (steps of channel 0 in mode 3, two per clock of the timer's input) pass
// for every 7000 instructions, so the rate can be given exactly for the
// program's measurement of 7000 passes of its loop. Time moves with the
// instructions alone: an `in` or `out` is one instruction like any other.
#include <cstdint>

#include "pc/timer_clock.h"

namespace quil::dos_cpu {

class InstructionClock final : public pc::TimerClock {
public:
    static constexpr uint32_t InstructionsPerRate = 7000;
    static constexpr uint32_t CountsPerClock = 2;

    void setRate(uint32_t countsPer7000) { countsPer7000_ = countsPer7000; }
    uint32_t rate() const { return countsPer7000_; }
    // The processor has executed `instructions` so far.
    void advanceTo(uint64_t instructions) {
        now_ += (instructions - instructions_) * countsPer7000_;
        instructions_ = instructions;
    }

    // In 1/7000 of a count.
    uint64_t now() override { return now_; }
    uint64_t clocksBetween(uint64_t earlier, uint64_t later) const override {
        return (later - earlier) / (uint64_t(InstructionsPerRate) * CountsPerClock);
    }

private:
    uint32_t countsPer7000_ = 0;
    uint64_t instructions_ = 0;
    uint64_t now_ = 0;
};

}  // namespace quil::dos_cpu
