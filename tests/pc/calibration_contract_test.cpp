// The program's delay calibration against the PC's interval timer, the
// same contract over both clocks: the simulated PC's clock, and the Linux
// host's monotonic clock (with the counting loop waited for, and only
// accounted as quil-sim does). Whatever the clock, the calibrated delay of
// delayCount iterations lasts at least a microsecond and less than a
// microsecond and two iterations, and the measurement shows an odd T, as
// an 8254 in mode 3 does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "linux/counting_loop.h"
#include "linux/linux_machine.h"
#include "linux/terminal.h"
#include "pc/parallel_device.h"
#include "support/program_parts.h"
#include "sim/sim_pc.h"

namespace quil::pc {
namespace {

constexpr uint64_t NanosecondsPerCountQ16 = (uint64_t(1000000000) << 16) / (2 * TimerClock::ClockHertz);

class QuietDevice final : public ParallelDevice {
public:
    void dataWritten(uint8_t) override {}
    uint8_t status() override { return 0xFF; }
};

// A PC to calibrate on, and the length of one counting-loop iteration on
// its clock, in nanoseconds with 16 fraction bits.
struct SimulatedClockPc {
    sim::SimPc pc;
    Machine& machine() { return pc; }
    uint64_t iterationQ16() const { return pc.countsPer7000Iterations() * NanosecondsPerCountQ16 / 7000; }
};

struct MonotonicClockPc {
    host::Terminal terminal;  // never opened
    host::LinuxMachine linux{terminal, std::vector<std::string>{}};
    Machine& machine() { return linux; }
    uint64_t iterationQ16() const { return host::CountingLoop::IterationNanoseconds << 16; }
};

struct AccountedMonotonicClockPc : MonotonicClockPc {
    QuietDevice device;
    AccountedMonotonicClockPc() { linux.attachSimulatedPort(0, &device); }
};

// T as the calibration measured it, worked back from delayCount: the
// smallest and largest T that give it.
template <typename Rig>
class CalibrationContract : public ::testing::Test {
protected:
    Rig rig;
    ProgramParts program{rig.machine()};

    // The longest of a few calibrations: on a real clock the process may
    // be put aside during one, which only ever makes the loop look slower.
    uint16_t calibrate() {
        uint16_t best = 0;
        for (int attempt = 0; attempt < 5; ++attempt) {
            program.link().calibrateDelay();
            best = std::max(best, program.link().delayCount());
        }
        return best;
    }
};

using Clocks = ::testing::Types<SimulatedClockPc, MonotonicClockPc, AccountedMonotonicClockPc>;
class ClockNames {
public:
    template <typename T>
    static std::string GetName(int) {
        if (std::is_same_v<T, SimulatedClockPc>) return "Simulated";
        return std::is_same_v<T, MonotonicClockPc> ? "Monotonic" : "MonotonicAccounted";
    }
};
TYPED_TEST_SUITE(CalibrationContract, Clocks, ClockNames);

TYPED_TEST(CalibrationContract, TheDelayLastsAboutOneMicrosecond) {
    uint16_t delayCount = this->calibrate();
    uint64_t delayQ16 = delayCount * this->rig.iterationQ16();
    SCOPED_TRACE("delayCount " + std::to_string(delayCount));
    EXPECT_GE(delayQ16, uint64_t(1000) << 16);
    EXPECT_LT(delayQ16, (uint64_t(1000) << 16) + 2 * this->rig.iterationQ16());
}

TYPED_TEST(CalibrationContract, TheTimerIsLeftRunningAndInterruptsOn) {
    this->program.link().calibrateDelay();
    Machine& machine = this->rig.machine();
    machine.portOut(0x43, 0x00);
    uint16_t first = uint16_t(machine.portIn(0x40) | machine.portIn(0x40) << 8);
    machine.countingLoop(7000);
    machine.portOut(0x43, 0x00);
    uint16_t second = uint16_t(machine.portIn(0x40) | machine.portIn(0x40) << 8);
    EXPECT_NE(first, second);
    EXPECT_EQ(first % 2, 0) << "mode 3 counts by two";
    EXPECT_EQ(second % 2, 0) << "mode 3 counts by two";
}

// The simulated clock can be set to give every odd T exactly.
TEST(SimulatedClockCalibration, MeasuresExactlyTheCountSet) {
    const uint16_t table[] = {1, 3, 5, 999, 1001, 4175, 16703, 16705, 32767, 65531, 65533, 0xFFFF};
    sim::SimPc pc;
    ProgramParts program(pc);
    for (uint16_t measured : table) {
        SCOPED_TRACE("T = " + std::to_string(measured));
        pc.setMeasuredCount(measured);
        pc.countingLoop(3);                        // leave the clock at some odd moment
        for (int again = 0; again < 2; ++again) {  // and again at once, as a second download does
            program.link().calibrateDelay();
            EXPECT_EQ(program.link().delayCount(), uint16_t(16704 / measured + 1));
        }
    }
}

}  // namespace
}  // namespace quil::pc
