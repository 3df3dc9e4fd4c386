#pragma once
// The I/O ports of the PC the program runs on: channel 0 of the interval
// timer (40h, 43h), whose time runs with the instructions executed, and the
// parallel ports the BIOS table names (data register at the base, status
// register at base + 1), each with the device attached to it, if any.
// Any other port, or a word or double-word access, is not imitated: it
// fails the run.
//
// Timer rate: `countsPer7000Instructions` timer counts pass for every 7000
// instructions (a count being one step of the counter as the program reads
// it, 2.386 per microsecond). The default, 3500, is two instructions per
// count: 4.77 million instructions a second, one per clock of the first PC.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pc/interval_timer.h"
#include "instruction_clock.h"
#include "pc/parallel_device.h"

namespace quil::dos_cpu {

class PcPorts {
public:
    static constexpr uint32_t DefaultCountsPer7000Instructions = 3500;

    // `fail` is told what the program did that is not imitated.
    explicit PcPorts(std::function<void(const std::string&)> fail);

    void setTimerRate(uint32_t countsPer7000Instructions) { clock_.setRate(countsPer7000Instructions); }
    uint32_t timerRate() const { return clock_.rate(); }
    // The parallel port bases of LPT1 to LPT4 (0: none), as the BIOS table holds them.
    void setLptBase(unsigned index, uint16_t base) { lptBases_[index] = base; }
    void attachDevice(uint16_t base, pc::ParallelDevice* device) { devices_[base] = device; }
    // Every attached device hears of every counting-loop run.
    void delayed(uint32_t iterations);

    // `instructions` run so far, `interruptsOn` the interrupt flag.
    uint8_t in(uint16_t port, int size, uint64_t instructions, bool interruptsOn);
    void out(uint16_t port, int size, uint8_t value, uint64_t instructions, bool interruptsOn);

    // What the program did on the ports.
    struct Tally {
        uint64_t timerAccesses = 0, timerAccessesInterruptsOn = 0;
        uint64_t lptWrites = 0, lptReads = 0, lptAccessesInterruptsOff = 0;
        uint16_t lastCounterRead = 0;              // the last two bytes read from 40h, low then high
        std::map<uint16_t, uint64_t> lptWritesTo;  // by data register
        // Every timer access in order: "W43 36", "R40 1C", ...
        std::vector<std::string> timerLog;
    };
    const Tally& tally() const { return tally_; }
    const pc::IntervalTimer& timer() const { return timer_; }

private:
    bool isLptData(uint16_t port) const;
    bool isLptStatus(uint16_t port) const;
    pc::ParallelDevice* device(uint16_t base) const;
    void runTimerTo(uint64_t instructions);
    void noteAccess(uint16_t port, bool interruptsOn);

    std::function<void(const std::string&)> fail_;
    InstructionClock clock_;
    pc::IntervalTimer timer_{clock_};
    uint16_t lptBases_[4] = {};
    std::map<uint16_t, pc::ParallelDevice*> devices_;
    std::map<uint16_t, uint8_t> lastData_;
    Tally tally_;
};

}  // namespace quil::dos_cpu
