/*
 * Converts a pass count to nanoseconds, then either waits that long or just moves the clock on.
 */
#include "linux/counting_loop.h"

namespace quil::host {

void CountingLoop::run(uint16_t iterations) {
    uint64_t passes = iterations == 0 ? 65536u : iterations;
    uint64_t length = passes * IterationNanoseconds;
    if (accountOnly_) {
        clock_.skip(length);
        return;
    }
    clock_.waitFor(length);
}

}  // namespace quil::host
