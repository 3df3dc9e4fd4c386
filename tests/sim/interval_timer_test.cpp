// Channel 0 of the simulated interval timer: the program's calibration
// sequence measures exactly the count the test asks for, and the counter
// behaves as a down-counter on simulated time.
#include <gtest/gtest.h>

#include "sim/interval_timer.h"
#include "sim/sim_pc.h"

namespace quil::sim {
namespace {

uint16_t latchAndRead(SimPc& pc) {
    pc.portOut(0x43, 0x00);
    uint8_t low = pc.portIn(0x40);
    uint8_t high = pc.portIn(0x40);
    return uint16_t(low | high << 8);
}

// The calibration exactly as the program runs it; returns T = 0xFFFF - C.
uint16_t runCalibration(SimPc& pc) {
    pc.disableInterrupts();
    pc.portOut(0x43, 0x36);
    pc.portOut(0x40, 0x00);
    pc.portOut(0x40, 0x00);
    while (latchAndRead(pc) >> 8 != 0) {
    }
    while (latchAndRead(pc) >> 8 == 0) {
    }
    pc.countingLoop(7000);
    uint16_t count = latchAndRead(pc);
    pc.enableInterrupts();
    return uint16_t(0xFFFF - count);
}

TEST(IntervalTimer, CalibrationMeasuresExactlyTheCountSet) {
    const uint16_t table[] = {1, 2, 3, 4, 5, 6, 999, 1000, 1001, 4176, 16703, 16704, 16705, 32767, 32768, 65530, 0xFFFE, 0xFFFF};
    SimPc pc;
    for (uint16_t measured : table) {
        SCOPED_TRACE("T = " + std::to_string(measured));
        pc.setMeasuredCount(measured);
        pc.countingLoop(3);  // leave the clock at some odd moment
        EXPECT_EQ(runCalibration(pc), measured);
        EXPECT_EQ(runCalibration(pc), measured);  // and again at once, as a second download does
        EXPECT_TRUE(pc.interruptsEnabled());
    }
}

TEST(IntervalTimer, DefaultSpeedMeasuresTheDefaultCount) {
    SimPc pc;
    EXPECT_EQ(runCalibration(pc), SimPc::DefaultMeasuredCount);
}

TEST(IntervalTimer, MeasuredCountFollowsTheLoopSpeed) {
    // Speed given directly: T = K + 5 for the three-access polls of the sequence.
    SimPc pc;
    for (uint32_t counts : {0u, 100u, 16699u, 40000u}) {
        SCOPED_TRACE("K = " + std::to_string(counts));
        pc.setCountsPer7000Iterations(counts);
        EXPECT_EQ(runCalibration(pc), uint16_t(counts + 5));
    }
}

TEST(IntervalTimer, CountsDownFromTheReloadValueAndWraps) {
    SimPc pc;
    pc.setCountsPer7000Iterations(7000);  // one count per iteration
    pc.portOut(0x43, 0x36);
    pc.portOut(0x40, 0x10);
    pc.portOut(0x40, 0x00);  // reload 16, restarted here
    pc.countingLoop(4);
    // Latch after 4 iterations and the access itself: 16 - 5.
    EXPECT_EQ(latchAndRead(pc), 11u);
    pc.countingLoop(10);  // 5 + 2 reads + 10 + latch = 18 counts: 16 - 2
    EXPECT_EQ(latchAndRead(pc), 14u);
}

TEST(IntervalTimer, LatchHoldsTheValueUntilBothBytesAreRead) {
    SimPc pc;
    pc.setCountsPer7000Iterations(7000);
    pc.portOut(0x43, 0x36);
    pc.portOut(0x40, 0x00);
    pc.portOut(0x40, 0x00);
    pc.countingLoop(1000);
    pc.portOut(0x43, 0x00);  // latched at 65536 - 1001
    pc.countingLoop(2000);
    pc.portOut(0x43, 0x00);  // a second latch does not replace the first
    uint8_t low = pc.portIn(0x40);
    pc.countingLoop(300);
    uint8_t high = pc.portIn(0x40);
    EXPECT_EQ(uint16_t(low | high << 8), 65536u - 1001u);
    // Unlatched reads follow the running counter.
    uint64_t before = pc.elapsedCounts();
    uint16_t live = uint16_t(pc.portIn(0x40) | pc.portIn(0x40) << 8);
    EXPECT_EQ(live, uint16_t(65536 - ((before + 1) - 3) % 65536));  // first byte read one count later; loaded at count 3
}

TEST(IntervalTimer, LoopTimeIsKeptExactlyInFractionsOfACount) {
    SimPc pc;
    pc.setCountsPer7000Iterations(3);  // 3 counts per 7000 iterations
    uint64_t start = pc.elapsedCounts();
    for (int i = 0; i < 7000; ++i)
        pc.countingLoop(1);
    EXPECT_EQ(pc.elapsedCounts() - start, 3u);
    EXPECT_EQ(pc.countingLoops(), 7000u);
    EXPECT_EQ(pc.loopIterations(), 7000u);
    pc.countingLoop(0);  // 0 runs the loop 65536 times
    EXPECT_EQ(pc.loopIterations(), 7000u + 65536u);
}

TEST(IntervalTimer, EveryTimerAccessTakesTime) {
    SimPc pc;
    uint64_t start = pc.elapsedCounts();
    for (int i = 0; i < 10; ++i)
        latchAndRead(pc);
    EXPECT_EQ(pc.elapsedCounts() - start, 30u * IntervalTimer::AccessCounts);
    pc.portOut(0x378, 0);
    pc.portIn(0x379);
    EXPECT_EQ(pc.elapsedCounts() - start, 30u * IntervalTimer::AccessCounts);  // other ports take none
}

TEST(IntervalTimer, InterruptFlagFollowsTheProgram) {
    SimPc pc;
    EXPECT_TRUE(pc.interruptsEnabled());
    pc.disableInterrupts();
    EXPECT_FALSE(pc.interruptsEnabled());
    pc.enableInterrupts();
    EXPECT_TRUE(pc.interruptsEnabled());
}

}  // namespace
}  // namespace quil::sim
