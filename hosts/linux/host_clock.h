#pragma once
// The time base of the imitated PC: the monotonic clock, plus the time of
// any counting-loop delays that were accounted without being waited for
// (see CountingLoop), so that the interval timer sees them pass.
#include <stdint.h>

#include "pc/timer_clock.h"

namespace quil::host {

// CLOCK_MONOTONIC in nanoseconds.
uint64_t monotonicNanoseconds();

// Time in nanoseconds; for the interval timer, nanoseconds are its time.
class HostClock : public pc::TimerClock {
public:
    virtual uint64_t nanoseconds() const = 0;
    uint64_t now() final { return nanoseconds(); }
    uint64_t clocksBetween(uint64_t earlier, uint64_t later) const final;
    void channelProgrammed() final { prepareForWaits(); }
    // Moves this clock on without waiting.
    virtual void skip(uint64_t nanoseconds) = 0;
    // Gets ready for waitFor ahead of time, outside any measurement: the
    // timer calls it when a channel is programmed.
    virtual void prepareForWaits() {}
    // Busy-waits until `nanoseconds` have passed on this clock.
    virtual void waitFor(uint64_t nanoseconds) {
        uint64_t end = this->nanoseconds() + nanoseconds;
        while (this->nanoseconds() < end) {}
    }

protected:
    ~HostClock() = default;
};

class MonotonicClock final : public HostClock {
public:
    uint64_t nanoseconds() const override;
    void skip(uint64_t nanoseconds) override { skipped_ += nanoseconds; }
    // Waits on the processor's time-stamp counter where it runs at a
    // constant rate (reading it costs a third of a clock_gettime, which
    // would otherwise be a tenth of every one-microsecond port delay), and
    // on the monotonic clock elsewhere.
    void waitFor(uint64_t nanoseconds) override;
    void prepareForWaits() override {
        if (!ticksMeasured_) measureTicks();
    }

private:
    bool measureTicks();

    uint64_t skipped_ = 0;
    bool ticksMeasured_ = false;
    bool ticksUsable_ = false;
    uint64_t ticksPerMicrosecondQ16_ = 0;  // time-stamp ticks per microsecond, 16 fraction bits
};

}  // namespace quil::host
