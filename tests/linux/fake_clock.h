#pragma once
// A clock the test moves by hand; every reading can also move it on by a
// fixed step, the time an I/O instruction takes on the bus.
#include <stdint.h>

#include "linux/host_clock.h"

namespace quil::test {

class FakeClock final : public host::HostClock {
public:
    explicit FakeClock(uint64_t stepPerReading = 0) : step_(stepPerReading) {}
    uint64_t nanoseconds() const override {
        now_ += step_;
        return now_;
    }
    void skip(uint64_t nanoseconds) override { now_ += nanoseconds; }
    uint64_t now() const { return now_; }

private:
    mutable uint64_t now_ = 1000000;
    uint64_t step_;
};

}  // namespace quil::test
