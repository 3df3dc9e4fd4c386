#include "counting_loop_watch.h"

namespace quil::dos_cpu {

std::vector<CountingLoopWatch::Site> CountingLoopWatch::findSites(const std::vector<uint8_t>& code, uint32_t base) {
    std::vector<Site> sites;
    for (size_t i = 0; i + 1 < code.size(); ++i) {
        if (code[i] != 0xE2) continue;
        if (code[i + 1] == 0xFE) sites.push_back({uint32_t(base + i), false});
        if (i > 0 && code[i - 1] == 0x67 && code[i + 1] == 0xFD) sites.push_back({uint32_t(base + i - 1), true});
    }
    return sites;
}

void CountingLoopWatch::loopStep(const Site& site, uint32_t count) {
    const uint32_t mask = site.wide ? 0xFFFFFFFFu : 0xFFFFu;
    count &= mask;
    if (!inRun_ || runSite_ != site.linear || count != nextCount_) {
        // LOOP decrements first and jumps while the count is not 0, so a
        // count of 0 makes a full turn of the register.
        const uint32_t iterations = count ? count : (site.wide ? 0xFFFFFFFFu : 0x10000u);
        ++runs_;
        iterations_ += iterations;
        if (recording_) recorded_.push_back(iterations);
        inRun_ = true;
        runSite_ = site.linear;
        if (onRun_) onRun_(iterations);
    }
    nextCount_ = (count - 1) & mask;
    if (count == 1) inRun_ = false;
}

}  // namespace quil::dos_cpu
