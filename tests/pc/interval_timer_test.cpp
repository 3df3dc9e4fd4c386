// The PC's interval timer, channel 0, as an 8254 counts: mode 3 by two,
// mode 2 by one with its reload after 1, the one-shot modes through 0, the
// latch and the read-back command, and the access modes.
#include "pc/interval_timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quil::pc {
namespace {

// Time in whole timer clocks, moved by hand.
class ManualClock final : public TimerClock {
public:
    uint64_t now() override { return now_; }
    uint64_t clocksBetween(uint64_t earlier, uint64_t later) const override { return later - earlier; }
    void channelProgrammed() override { ++programmings; }
    void advance(uint64_t clocks) { now_ += clocks; }
    unsigned programmings = 0;

private:
    uint64_t now_ = 12345;
};

class IntervalTimerTest : public ::testing::Test {
protected:
    ManualClock clock;
    IntervalTimer timer{clock};

    void program(uint8_t control, uint16_t reload) {
        timer.write(IntervalTimer::ControlPort, control);
        timer.write(IntervalTimer::CounterPort, uint8_t(reload & 0xFF));
        timer.write(IntervalTimer::CounterPort, uint8_t(reload >> 8));
    }
    uint16_t latchAndRead() {
        timer.write(IntervalTimer::ControlPort, 0x00);
        uint8_t low = timer.read(IntervalTimer::CounterPort);
        uint8_t high = timer.read(IntervalTimer::CounterPort);
        return uint16_t(low | (high << 8));
    }
    struct CountCase {
        uint64_t clocks;  // since the load
        uint16_t count;
    };
    // Latches and reads the count at each moment after the last load.
    void expectCounts(const std::vector<CountCase>& cases) {
        uint64_t start = clock.now();
        for (const CountCase& c : cases) {
            SCOPED_TRACE("clock " + std::to_string(c.clocks));
            clock.advance(start + c.clocks - clock.now());
            EXPECT_EQ(latchAndRead(), c.count);
        }
    }
};

TEST_F(IntervalTimerTest, Mode3CountsDownByTwoPerClockFromTheReloadValue) {
    program(0x36, 0);      // mode 3, low then high, reload 65536
    expectCounts({{0, 0},  // 65536 reads as 0
                  {1, 65534},
                  {1193, 65536 - 2 * 1193},
                  {32767, 2},
                  {32768, 0},  // the count-down restarts
                  {32769, 65534},
                  {3 * 32768 + 100, 65536 - 200}});
}

TEST_F(IntervalTimerTest, Mode3WithASmallerOrOddReloadValue) {
    program(0x36, 1000);
    expectCounts({{0, 1000}, {499, 2}, {500, 1000}, {501, 998}});
    program(0x36, 1001);  // runs as 1000
    expectCounts({{0, 1000}, {499, 2}, {500, 1000}});
}

TEST_F(IntervalTimerTest, Mode2CountsDownByOneAndReloadsAfterOne) {
    program(0x34, 100);
    expectCounts({{0, 100}, {30, 70}, {99, 1}, {100, 100}, {101, 99}});
    program(0x3C, 100);  // mode 6 is mode 2
    EXPECT_EQ(timer.mode(), 2);
    expectCounts({{99, 1}, {100, 100}});
}

TEST_F(IntervalTimerTest, OneShotModesCountThroughZeroAndOn) {
    for (uint8_t mode : {0, 1, 4, 5}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        program(uint8_t(0x30 | mode << 1), 10);
        expectCounts({{0, 10}, {10, 0}, {11, 0xFFFF}, {65536 + 3, 7}});
    }
}

TEST_F(IntervalTimerTest, TheLatchHoldsTheCountUntilBothBytesAreRead) {
    program(0x36, 0);
    clock.advance(1000);
    timer.write(IntervalTimer::ControlPort, 0x00);
    clock.advance(5000);
    timer.write(IntervalTimer::ControlPort, 0x00);  // a second latch does not replace the first
    uint8_t low = timer.read(IntervalTimer::CounterPort);
    clock.advance(5000);
    uint8_t high = timer.read(IntervalTimer::CounterPort);
    EXPECT_EQ(uint16_t(low | (high << 8)), 65536 - 2000);
    // Without a new latch the reads follow the running count.
    uint8_t liveLow = timer.read(IntervalTimer::CounterPort);
    uint8_t liveHigh = timer.read(IntervalTimer::CounterPort);
    EXPECT_EQ(uint16_t(liveLow | (liveHigh << 8)), 65536 - 2 * 11000);
}

TEST_F(IntervalTimerTest, TheReadBackCommandLatchesChannel0) {
    program(0x36, 0);
    clock.advance(100);
    timer.write(IntervalTimer::ControlPort, 0xD2);  // read-back: count of channel 0
    clock.advance(100);
    uint8_t low = timer.read(IntervalTimer::CounterPort);
    uint8_t high = timer.read(IntervalTimer::CounterPort);
    EXPECT_EQ(uint16_t(low | (high << 8)), 65536 - 200);
    timer.write(IntervalTimer::ControlPort, 0xF2);  // read-back of the status only: no latch
    clock.advance(100);
    EXPECT_EQ(latchAndRead(), 65536 - 600);
}

TEST_F(IntervalTimerTest, SingleByteAccessModes) {
    program(0x36, 0);
    timer.write(IntervalTimer::ControlPort, 0x16);  // low byte only, mode 3
    timer.write(IntervalTimer::CounterPort, 200);
    clock.advance(10);
    EXPECT_EQ(timer.read(IntervalTimer::CounterPort), 180);
    EXPECT_EQ(timer.read(IntervalTimer::CounterPort), 180);
    timer.write(IntervalTimer::ControlPort, 0x26);  // high byte only
    timer.write(IntervalTimer::CounterPort, 0x10);  // reload 1000h
    clock.advance(0x400);
    EXPECT_EQ(timer.read(IntervalTimer::CounterPort), 0x08);
}

TEST_F(IntervalTimerTest, RunsAsTheBiosLeftItBeforeBeingProgrammed) {
    clock.advance(10);
    EXPECT_EQ(timer.mode(), 3);
    EXPECT_EQ(latchAndRead(), 65536 - 20);
}

TEST_F(IntervalTimerTest, OtherChannelsAndPortsLeaveChannel0Alone) {
    program(0x36, 0);
    EXPECT_EQ(clock.programmings, 1u);
    timer.write(IntervalTimer::ControlPort, 0xB6);  // channel 2, the speaker
    timer.write(0x42, 0x34);
    timer.write(0x41, 0x12);
    EXPECT_EQ(clock.programmings, 1u);
    clock.advance(10);
    EXPECT_EQ(latchAndRead(), 65536 - 20);
    EXPECT_EQ(timer.read(0x41), 0xFF);
    EXPECT_EQ(timer.read(0x42), 0xFF);
    EXPECT_EQ(timer.read(IntervalTimer::ControlPort), 0xFF);
}

}  // namespace
}  // namespace quil::pc
