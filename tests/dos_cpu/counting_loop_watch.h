#pragma once
// Finds the program's empty counting loop (a LOOP instruction that jumps
// to itself: E2 FE with CX, or 67 E2 FD with ECX) and sees each run of it
// go by, instruction by instruction, so that a delay the program makes can
// be handed to the devices on its ports the moment it starts, with its
// length in iterations as the program gave it in CX.
//
// A run starts when the loop instruction is reached with a count that does
// not continue the run before it; it has ended once the count has run out.
#include <cstdint>
#include <functional>
#include <vector>

namespace quil::dos_cpu {

class CountingLoopWatch {
public:
    struct Site {
        uint32_t linear;
        bool wide;  // counts in ECX
    };

    // Every self-jumping LOOP in `code`, which lies at linear address `base`.
    static std::vector<Site> findSites(const std::vector<uint8_t>& code, uint32_t base);

    void setSites(std::vector<Site> sites) { sites_ = std::move(sites); }
    const std::vector<Site>& sites() const { return sites_; }
    // Called with the iterations of each run as it starts (CX = 0 is 65536).
    void onRun(std::function<void(uint32_t iterations)> hook) { onRun_ = std::move(hook); }

    // The instruction at `linear` is about to run; `count` reads CX or ECX
    // for a site. Cheap when `linear` is no site.
    template <typename ReadCount>
    void instruction(uint32_t linear, ReadCount count) {
        for (const Site& site : sites_)
            if (site.linear == linear) return loopStep(site, count(site.wide));
    }

    uint64_t runs() const { return runs_; }
    uint64_t iterations() const { return iterations_; }
    // Iterations of each run in order, when recording is on.
    const std::vector<uint32_t>& recorded() const { return recorded_; }
    void record(bool on) { recording_ = on; }

private:
    void loopStep(const Site& site, uint32_t count);

    std::vector<Site> sites_;
    std::function<void(uint32_t)> onRun_;
    bool inRun_ = false;
    uint32_t runSite_ = 0;
    uint32_t nextCount_ = 0;
    uint64_t runs_ = 0;
    uint64_t iterations_ = 0;
    bool recording_ = false;
    std::vector<uint32_t> recorded_;
};

}  // namespace quil::dos_cpu
