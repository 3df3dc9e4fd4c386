#include "linux/host_clock.h"

#include <time.h>

namespace quil::host {

uint64_t monotonicNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

uint64_t MonotonicClock::nanoseconds() const { return monotonicNanoseconds() + skipped_; }

}  // namespace quil::host
