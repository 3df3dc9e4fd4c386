#pragma once
// The time base of the imitated PC: the monotonic clock, plus the time of
// any counting-loop delays that were accounted without being waited for
// (see CountingLoop), so that the interval timer sees them pass.
#include <stdint.h>

namespace quil::host {

// CLOCK_MONOTONIC in nanoseconds.
uint64_t monotonicNanoseconds();

class HostClock {
public:
    virtual uint64_t nanoseconds() const = 0;
    // Moves this clock on without waiting.
    virtual void skip(uint64_t nanoseconds) = 0;

protected:
    ~HostClock() = default;
};

class MonotonicClock final : public HostClock {
public:
    uint64_t nanoseconds() const override;
    void skip(uint64_t nanoseconds) override { skipped_ += nanoseconds; }

private:
    uint64_t skipped_ = 0;
};

}  // namespace quil::host
