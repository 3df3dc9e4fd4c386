#pragma once
// Channel 0 of the PC's interval timer (ports 40h and 43h) on simulated time.
//
// Time is kept in timer counts: one count is one step of channel 0's
// counter as the program reads it (2.386 counts per microsecond; the real
// counter in mode 3 steps by two per 1.193182 MHz clock, the model steps by
// one per half clock, so every value, odd ones too, can be read). Internally
// time runs in 1/7000 of a count, so that the counting loop can be given an
// exact speed per 7000 iterations, the length of the program's measurement.
//
// The counter is a periodic down-counter whatever the mode: loaded with the
// reload value N (0 means 65536) it reads N, N-1, ..., 1 and then N again,
// where N = 65536 reads as 0. Writing the count restarts it. A latch command
// freezes the value until both of its bytes have been read.
//
// Every access of port 40h or 43h takes AccessCounts counts of simulated time
// (an I/O instruction on the bus is slow), added before the access acts; so a
// program that polls the counter always sees it move.
#include <cstdint>

namespace quil::sim {

class IntervalTimer {
public:
    static constexpr uint32_t TicksPerCount = 7000;
    static constexpr uint32_t AccessCounts = 1;
    static constexpr uint16_t CounterPort = 0x40;
    static constexpr uint16_t ControlPort = 0x43;

    static bool ownsPort(uint16_t port) { return port == CounterPort || port == ControlPort; }

    void write(uint16_t port, uint8_t value);
    uint8_t read(uint16_t port);

    // Simulated time of `iterations` passes of the counting loop.
    void runLoop(uint64_t iterations) { now_ += iterations * countsPer7000_; }
    void setCountsPer7000Iterations(uint32_t counts) { countsPer7000_ = counts; }
    uint32_t countsPer7000Iterations() const { return countsPer7000_; }

    // Whole counts since the simulated PC was switched on.
    uint64_t elapsedCounts() const { return now_ / TicksPerCount; }
    // What the counter holds at this moment (without a latch).
    uint16_t currentCount() const;
    uint32_t reloadValue() const { return reload_; }
    uint8_t mode() const { return mode_; }

private:
    void writeControl(uint8_t value);
    void writeCount(uint8_t value);
    uint8_t readCount();
    void loadCount(uint32_t value);

    uint64_t now_ = 0;        // in 1/TicksPerCount counts
    uint64_t loadedAt_ = 0;   // when the counter was last loaded
    uint32_t countsPer7000_ = 0;
    uint32_t reload_ = 65536;
    uint8_t accessMode_ = 3;  // 1 low byte only, 2 high byte only, 3 low then high
    uint8_t mode_ = 3;
    bool writeHighNext_ = false;
    bool readHighNext_ = false;
    uint8_t pendingLow_ = 0;
    bool latched_ = false;
    uint16_t latch_ = 0;
};

}  // namespace quil::sim
