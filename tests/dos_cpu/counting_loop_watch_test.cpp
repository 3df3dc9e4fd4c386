// The counting loop seen from the instructions that run: where it is found
// in the code, and how runs of it are told apart.
#include <gtest/gtest.h>

#include "counting_loop_watch.h"

namespace quil::dos_cpu {
namespace {

TEST(CountingLoopWatch, FindsSelfJumpingLoopsOnly) {
    // loop $ ; loop to elsewhere ; addr32 loop $ ; jmp $
    const std::vector<uint8_t> code = {0xE2, 0xFE, 0xE2, 0xF0, 0x67, 0xE2, 0xFD, 0xEB, 0xFE};
    const auto sites = CountingLoopWatch::findSites(code, 0x10100);
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0].linear, 0x10100u);
    EXPECT_FALSE(sites[0].wide);
    EXPECT_EQ(sites[1].linear, 0x10104u);
    EXPECT_TRUE(sites[1].wide);
}

// Feeds the watch the loop instruction's passes of runs with the given
// counts, one after another, with other instructions between the runs.
std::vector<uint32_t> runsSeen(const std::vector<uint32_t>& counts) {
    CountingLoopWatch watch;
    watch.setSites({{0x500, false}});
    std::vector<uint32_t> seen;
    watch.onRun([&](uint32_t iterations) { seen.push_back(iterations); });
    for (uint32_t count : counts) {
        watch.instruction(0x4FE, [](bool) { return 0u; });  // mov cx, count
        uint32_t cx = count;
        do {
            watch.instruction(0x500, [&](bool) { return cx; });
            cx = (cx - 1) & 0xFFFF;
        } while (cx != 0);
    }
    EXPECT_EQ(watch.runs(), counts.size());
    return seen;
}

TEST(CountingLoopWatch, TellsEachRunWithItsLength) {
    const std::vector<std::vector<uint32_t>> cases = {
        {7000, 5, 5, 5},  // a calibration, then delays of one length
        {1, 1, 1},        // one pass each, back to back
        {2, 1, 3},
    };
    for (const auto& counts : cases) EXPECT_EQ(runsSeen(counts), counts);
}

TEST(CountingLoopWatch, ACountOfZeroIsAFullTurn) { EXPECT_EQ(runsSeen({0}), std::vector<uint32_t>({65536})); }

TEST(CountingLoopWatch, ALoopLeftAndEnteredAgainWithTheNextCountIsANewRun) {
    // A run cut short (its count changed under it) and one that takes up
    // the very count the last one would have had next.
    CountingLoopWatch watch;
    watch.setSites({{0x500, false}});
    watch.record(true);
    for (uint32_t cx : {5u, 4u, 9u, 8u, 7u}) watch.instruction(0x500, [&](bool) { return cx; });
    EXPECT_EQ(watch.recorded(), std::vector<uint32_t>({5, 9}));
}

}  // namespace
}  // namespace quil::dos_cpu
