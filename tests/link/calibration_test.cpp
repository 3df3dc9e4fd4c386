// The port delay is sized from the interval timer: delayCount =
// 16704 / T + 1 for the measured count T of 7000 loop iterations.
#include "link/link_fixture.h"

namespace quil::test {
namespace {

// Notes the interrupt flag at every counting loop the PC runs.
class InterruptProbe final : public sim::ParallelDevice {
public:
    explicit InterruptProbe(const sim::SimPc& pc) : pc_(pc) {}
    void dataWritten(uint8_t) override {}
    uint8_t status() override { return 0xFF; }
    void delayed(uint16_t iterations) override { loops.push_back({iterations, pc_.interruptsEnabled()}); }
    std::vector<std::pair<uint16_t, bool>> loops;

private:
    const sim::SimPc& pc_;
};

TEST_F(LinkTest, DelayCountFollowsTheMeasuredCount) {
    struct Case {
        uint16_t measured;
        uint16_t delayCount;
    };
    const Case cases[] = {
        {16704, 2}, {16705, 1}, {16706, 1}, {30000, 1}, {65535, 1}, {1000, 17},
        {4176, 5},  {8352, 3},  {8353, 2},  {2, 8353},  {6, 2785},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("T = " + std::to_string(c.measured));
        pc.setMeasuredCount(c.measured);
        program.link().calibrateDelay();
        EXPECT_EQ(program.link().delayCount(), c.delayCount);
    }
}

// A timer that shows no time passing at all (T = 0) must not be divided by:
// the delay is then the longest one the formula gives.
TEST_F(LinkTest, ZeroMeasuredCountGivesTheLongestDelay) {
    pc.setMeasuredCount(0);
    program.link().calibrateDelay();
    EXPECT_EQ(program.link().delayCount(), 16705);
}

TEST_F(LinkTest, CalibrationProgramsChannel0AndDisablesInterruptsOnlyToMeasure) {
    InterruptProbe probe(pc);
    pc.attachDevice(Lpt2, &probe);
    pc.recordPortWrites(true);
    useSetup(Rom27256, Split1x1);
    attachModel();
    loadImage();
    ASSERT_TRUE(download());
    const auto& writes = pc.portWrites();
    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(writes[0], (std::pair<uint16_t, uint8_t>{0x43, 0x36}));
    EXPECT_EQ(writes[1], (std::pair<uint16_t, uint8_t>{0x40, 0x00}));
    EXPECT_EQ(writes[2], (std::pair<uint16_t, uint8_t>{0x40, 0x00}));
    // After that, only latch commands go to the timer.
    for (size_t i = 3; i < writes.size(); ++i)
        if (writes[i].first == 0x43 || writes[i].first == 0x40) {
            EXPECT_EQ(writes[i], (std::pair<uint16_t, uint8_t>{0x43, 0x00}));
        }
    // The first loop is the measurement, with interrupts off; every later
    // one is a port delay with interrupts on.
    ASSERT_GT(probe.loops.size(), 1u);
    EXPECT_EQ(probe.loops[0], (std::pair<uint16_t, bool>{7000, false}));
    const uint16_t delayCount = program.link().delayCount();
    for (size_t i = 1; i < probe.loops.size(); ++i)
        if (probe.loops[i] != std::pair<uint16_t, bool>{delayCount, true}) {
            ADD_FAILURE() << "loop " << i << " ran " << probe.loops[i].first << " iterations, interrupts "
                          << (probe.loops[i].second ? "on" : "off");
            break;
        }
    EXPECT_TRUE(pc.interruptsEnabled());
    EXPECT_EQ(model.verdict(), "");
}

TEST_F(LinkTest, EachDownloadCalibratesAnew) {
    useSetup(Rom2764, Split1x1);
    attachModel();
    loadImage();
    pc.setMeasuredCount(1000);
    ASSERT_TRUE(download());
    EXPECT_EQ(program.link().delayCount(), 17);
    pc.setMeasuredCount(20000);
    ASSERT_TRUE(download());
    EXPECT_EQ(program.link().delayCount(), 1);
    EXPECT_EQ(model.verdict(), "");
}

}  // namespace
}  // namespace quil::test
