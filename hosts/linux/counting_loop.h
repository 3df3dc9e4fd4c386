#pragma once
// The processor's empty counting loop, which the program calibrates against
// the interval timer and then runs for every port delay.
//
// On a PC each pass of LOOP takes a fixed number of clocks. Here each pass
// takes a fixed slice of the monotonic clock, IterationNanoseconds, spent
// busy-waiting on the clock: `n` passes end n slices after they began. So
// the length of a pass does not change with the processor's clock speed
// (which a modern processor changes all the time, and which would make
// delays measured at a low speed too short at a high one) nor with the
// scheduler (time taken away in the middle of a measurement or a delay
// still counts towards it). The program's calibration measures the loop as
// it would on a PC: 7000 passes take 140 us, so its delay is 51 passes,
// 1.02 us plus the cost of reading the clock (see MonotonicClock::waitFor).
//
// With accounting only (quil-sim, whose emulator model needs no real time)
// the passes are not waited for; the clock is moved on by their length so
// the timer, and thus the calibration, sees the same time go by.
#include <stdint.h>

#include "linux/host_clock.h"

namespace quil::host {

class CountingLoop {
public:
    static constexpr uint64_t IterationNanoseconds = 20;

    explicit CountingLoop(HostClock& clock) : clock_(clock) {}

    // `iterations` passes; 0 counts as 65536, as LOOP with CX = 0.
    void run(uint16_t iterations);
    void setAccountOnly(bool accountOnly) { accountOnly_ = accountOnly; }
    bool accountOnly() const { return accountOnly_; }

private:
    HostClock& clock_;
    bool accountOnly_ = false;
};

}  // namespace quil::host
