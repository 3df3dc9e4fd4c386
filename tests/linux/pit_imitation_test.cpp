// Channel 0 of the interval timer, worked out from the clock.
#include "linux/pit_imitation.h"

#include <gtest/gtest.h>

#include "fake_clock.h"

namespace quil::host {
namespace {

// Drives the timer through its ports as a DOS program would and compares the counts it returns
// with arithmetic on a fake clock. The clock moves when a test skips it, so each count follows
// from the clocks elapsed since programming, the reload value and the mode. Tests program channel
// 0, skip some time, then latch and read; the order of control word, low byte and high byte
// matters on both the write and the read side.
class PitImitationTest : public ::testing::Test {
protected:
    test::FakeClock clock;
    PitImitation timer{clock};

    void program(uint8_t control, uint16_t reload) {
        timer.write(PitImitation::ControlPort, control);
        timer.write(PitImitation::CounterPort, uint8_t(reload & 0xFF));
        timer.write(PitImitation::CounterPort, uint8_t(reload >> 8));
    }
    // Control byte 0x00 selects channel 0 and latches its count. The two reads are separate
    // statements because the order of operands within one expression is not fixed, and the low
    // byte comes first.
    uint16_t latchAndRead() {
        timer.write(PitImitation::ControlPort, 0x00);
        uint8_t low = timer.read(PitImitation::CounterPort);
        uint8_t high = timer.read(PitImitation::CounterPort);
        return uint16_t(low | (high << 8));
    }
};

// Nanoseconds for a whole number of timer clocks (rounded up).
uint64_t clocksToNanoseconds(uint64_t clocks) {
    // Adding ClockHertz - 1 before dividing rounds up. Rounding down could stop just short of the
    // wanted clock and give the count before it.
    return (clocks * 1000000000u + PitImitation::ClockHertz - 1) / PitImitation::ClockHertz;
}

TEST_F(PitImitationTest, Mode3CountsDownByTwoPerClockFromTheReloadValue) {
    program(0x36, 0);  // mode 3, low then high, reload 65536
    struct Case {
        uint64_t clocks;
        uint16_t count;
    } cases[] = {
        {0, 0},  // 65536 reads as 0
        {1, 65534},
        {1193, 65536 - 2 * 1193},
        {32767, 2},
        {32768, 0},  // the count-down restarts
        {32769, 65534},
        {3 * 32768 + 100, 65536 - 200},
    };
    uint64_t start = clock.now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clocks);
        // Skips to an absolute time measured from start, so rounding does not add up over the
        // cases. They must stay in ascending order, as the unsigned difference would wrap for an
        // earlier time.
        clock.skip(start + clocksToNanoseconds(c.clocks) - clock.now());
        EXPECT_EQ(latchAndRead(), c.count);
    }
}

TEST_F(PitImitationTest, ASmallerReloadValueGivesAShorterCountDown) {
    program(0x36, 1000);
    uint64_t start = clock.now();
    clock.skip(clocksToNanoseconds(499));
    // 499 clocks at two per clock take 998 from 1000; one clock more restarts at 1000.
    EXPECT_EQ(latchAndRead(), 2);
    clock.skip(start + clocksToNanoseconds(500) - clock.now());
    EXPECT_EQ(latchAndRead(), 1000);
}

TEST_F(PitImitationTest, Mode2CountsDownByOne) {
    program(0x34, 100);
    uint64_t start = clock.now();
    clock.skip(clocksToNanoseconds(30));
    EXPECT_EQ(latchAndRead(), 70);
    clock.skip(start + clocksToNanoseconds(100) - clock.now());
    EXPECT_EQ(latchAndRead(), 100);
}

TEST_F(PitImitationTest, TheLatchHoldsTheCountUntilBothBytesAreRead) {
    program(0x36, 0);
    clock.skip(clocksToNanoseconds(1000));
    timer.write(PitImitation::ControlPort, 0x00);
    clock.skip(clocksToNanoseconds(5000));
    uint8_t low = timer.read(PitImitation::CounterPort);
    // The count has moved on between the two reads, so a high byte taken live would not match the
    // latched low byte.
    clock.skip(clocksToNanoseconds(5000));
    uint8_t high = timer.read(PitImitation::CounterPort);
    EXPECT_EQ(uint16_t(low | (high << 8)), 65536 - 2000);
    // Without a new latch the reads follow the running count.
    uint8_t liveLow = timer.read(PitImitation::CounterPort);
    uint8_t liveHigh = timer.read(PitImitation::CounterPort);
    // 1000 + 5000 + 5000 clocks have passed, which leaves 65536 - 22000 = 43536.
    EXPECT_EQ(uint16_t(liveLow | (liveHigh << 8)), 65536 - 2 * 11000);
}

TEST_F(PitImitationTest, RunsAsTheBiosLeftItBeforeBeingProgrammed) {
    clock.skip(clocksToNanoseconds(10));
    EXPECT_EQ(timer.mode(), 3);
    EXPECT_EQ(latchAndRead(), 65536 - 20);
}

TEST_F(PitImitationTest, CommandsForOtherChannelsLeaveChannel0Alone) {
    program(0x36, 0);
    timer.write(PitImitation::ControlPort, 0xB6);  // channel 2, the speaker
    // Port 0x42 is channel 2's counter, so 0x34 is data here; on the control port it would put
    // channel 0 in mode 2.
    timer.write(0x42, 0x34);
    clock.skip(clocksToNanoseconds(10));
    EXPECT_EQ(latchAndRead(), 65536 - 20);
}

}  // namespace
}  // namespace quil::host
