// The counting loop: each pass a fixed slice of the clock, waited for or
// only accounted; and the program's calibration against the timer.
#include "linux/counting_loop.h"

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "pc/interval_timer.h"

namespace quil::host {
namespace {

constexpr uint64_t Slice = CountingLoop::IterationNanoseconds;

TEST(CountingLoopTest, RunsUntilItsPassesHaveTakenTheirTime) {
    for (uint16_t iterations : {1, 51, 7000}) {
        SCOPED_TRACE(iterations);
        test::FakeClock clock(7);  // every look at the clock takes 7 ns
        CountingLoop loop(clock);
        uint64_t start = clock.now();
        loop.run(iterations);
        EXPECT_GE(clock.now() - start, iterations * Slice);
        EXPECT_LT(clock.now() - start, iterations * Slice + 3 * 7);
    }
}

TEST(CountingLoopTest, AccountingMovesTheClockWithoutWaiting) {
    test::FakeClock clock;
    CountingLoop loop(clock);
    loop.setAccountOnly(true);
    uint64_t start = clock.now();
    loop.run(7000);
    EXPECT_EQ(clock.now() - start, 7000 * Slice);
    loop.run(0);  // 65536 passes, as LOOP with CX = 0
    EXPECT_EQ(clock.now() - start, (7000 + 65536) * Slice);
}

// The program's delay calibration, step by step as it runs it: program
// channel 0, wait for a count-down to end and the next to begin, run 7000
// passes, read the count. Port accesses take time of their own here.
uint16_t calibrate(HostClock& clock, CountingLoop& loop) {
    pc::IntervalTimer timer(clock);
    auto readCount = [&] {
        timer.write(pc::IntervalTimer::ControlPort, 0x00);
        uint8_t low = timer.read(pc::IntervalTimer::CounterPort);
        return uint16_t(low | (timer.read(pc::IntervalTimer::CounterPort) << 8));
    };
    timer.write(pc::IntervalTimer::ControlPort, 0x36);
    timer.write(pc::IntervalTimer::CounterPort, 0);
    timer.write(pc::IntervalTimer::CounterPort, 0);
    while ((readCount() >> 8) != 0) {}
    while ((readCount() >> 8) == 0) {}
    loop.run(7000);
    uint16_t measured = uint16_t(~readCount());
    return uint16_t(16704 / measured + 1);
}

TEST(CountingLoopTest, TheCalibratedDelayLastsBetweenOneAndOnePointOneMicroseconds) {
    for (bool accountOnly : {false, true}) {
        SCOPED_TRACE(accountOnly);
        test::FakeClock clock(40);  // a port access or clock reading: 40 ns
        CountingLoop loop(clock);
        loop.setAccountOnly(accountOnly);
        uint16_t delayCount = calibrate(clock, loop);
        EXPECT_GE(delayCount * Slice, 1000u) << "delayCount " << delayCount;
        EXPECT_LE(delayCount * Slice, 1100u) << "delayCount " << delayCount;
    }
}

}  // namespace
}  // namespace quil::host
