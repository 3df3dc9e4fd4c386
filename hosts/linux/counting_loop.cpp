#include "linux/counting_loop.h"

namespace quil::host {

void CountingLoop::run(uint16_t iterations) {
    uint64_t passes = iterations == 0 ? 65536u : iterations;
    uint64_t length = passes * IterationNanoseconds;
    if (accountOnly_) {
        clock_.skip(length);
        return;
    }
    uint64_t end = clock_.nanoseconds() + length;
    while (clock_.nanoseconds() < end) {
    }
}

}  // namespace quil::host
