// The delay calibration of QUIL.EXE measured on the binary: at a stated
// timer rate (timer counts per 7000 instructions) the program measures T
// for its 7000 passes of the counting loop and derives delayCount from it;
// twice the instructions per count gives about twice the delayCount.
#include <gtest/gtest.h>

#include <iostream>

#include "quil_exe.h"
#include "support/setup_files.h"

namespace quil::dos_cpu {
namespace {

struct Measurement {
    uint32_t rate;
    uint16_t measured;  // T = FFFFh - the last count read
    uint32_t delayCount;
};

// A run that calibrates and then searches an empty LPT1: cheap, and its
// first handshake delay shows the delayCount.
Measurement calibrateAt(uint32_t countsPer7000Instructions) {
    CpuPc pc;
    pc.disk().putFile("QUIL.SET",
                      test::setupFileWith(test::makeSetup(Rom2764, Split1x1, FileBinary, 0, CacheUpdate, PortAuto)));
    pc.disk().putFile("PROG.BIN", std::vector<uint8_t>(16, 0));
    pc.setCommandWords({"PROG.BIN"});
    pc.setTimerRate(countsPer7000Instructions);
    pc.recordLoopRuns(true);
    const RunResult result = pc.run(quilExe(QuilExeBuilds[0]));
    EXPECT_EQ(result.failure, "");
    const std::vector<uint32_t>& runs = pc.loops().recorded();
    if (runs.size() < 2) {
        ADD_FAILURE() << "no delay after the calibration";
        return {};
    }
    EXPECT_EQ(runs[0], 7000u);
    EXPECT_EQ(pc.ports().timerAccessesInterruptsOn, 0u) << "the measurement runs with interrupts off";
    return {countsPer7000Instructions, uint16_t(0xFFFF - pc.ports().lastCounterRead), runs[1]};
}

TEST(QuilExeCalibration, DelayCountFollowsTheTimerRate) {
    ASSERT_FALSE(quilExe(QuilExeBuilds[0]).empty()) << "QUIL.EXE is missing";
    // 1, 2, 4 and 8 instructions per timer count.
    const uint32_t rates[] = {7000, 3500, 1750, 875};
    std::vector<Measurement> measured;
    for (uint32_t rate : rates) {
        const Measurement m = calibrateAt(rate);
        std::cout << "timer counts per 7000 instructions " << rate << ": T = " << m.measured
                  << ", delayCount = " << m.delayCount << "\n";
        RecordProperty("delayCount_at_" + std::to_string(rate), int(m.delayCount));
        // T is the loop's 7000 instructions at the rate, and the few dozen
        // instructions and timer accesses around it.
        EXPECT_GE(m.measured, rate) << rate;
        EXPECT_LE(m.measured, rate + rate / 100 + 8) << rate;
        EXPECT_EQ(m.delayCount, 16704u / m.measured + 1) << rate;
        measured.push_back(m);
    }
    EXPECT_EQ(measured[1].delayCount, 5u) << "2 instructions a count: 1 us is 4.77 instructions";
    for (size_t i = 1; i < measured.size(); ++i) {
        const double ratio = double(measured[i].delayCount) / measured[i - 1].delayCount;
        EXPECT_GE(ratio, 1.6) << measured[i].rate;
        EXPECT_LE(ratio, 2.2) << measured[i].rate;
    }
}

TEST(QuilExeCalibration, ProgramsChannel0AndPollsItByLatchedReads) {
    CpuPc pc;
    pc.disk().putFile("QUIL.SET",
                      test::setupFileWith(test::makeSetup(Rom2764, Split1x1, FileBinary, 0, CacheUpdate, PortAuto)));
    pc.disk().putFile("PROG.BIN", std::vector<uint8_t>(16, 0));
    pc.setCommandWords({"PROG.BIN"});
    ASSERT_EQ(pc.run(quilExe(QuilExeBuilds[0])).failure, "");
    const std::vector<std::string>& log = pc.ports().timerLog;
    ASSERT_GE(log.size(), 3u + 3 * 3);
    // Mode 3, low then high byte, reload 65536: the BIOS's own setting.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
              std::vector<std::string>({"W43 36", "W40 00", "W40 00"}));
    EXPECT_EQ((log.size() - 3) % 3, 0u);
    for (size_t i = 3; i + 2 < log.size(); i += 3) {
        EXPECT_EQ(log[i], "W43 00") << i;
        EXPECT_EQ(log[i + 1].substr(0, 3), "R40") << i;
        EXPECT_EQ(log[i + 2].substr(0, 3), "R40") << i;
    }
    EXPECT_EQ(pc.ports().timerAccessesInterruptsOn, 0u);
}

TEST(QuilExeCalibration, ASlowProcessorGetsADelayOfOnePass) {
    ASSERT_FALSE(quilExe(QuilExeBuilds[0]).empty()) << "QUIL.EXE is missing";
    // 0.4 instructions per count: 7000 passes take more than 7 ms, T is
    // above 16704 (with a margin for the instructions around the loop).
    const Measurement m = calibrateAt(17500);
    std::cout << "timer counts per 7000 instructions 17500: T = " << m.measured << ", delayCount = " << m.delayCount
              << "\n";
    EXPECT_GT(m.measured, 16704u);
    EXPECT_EQ(m.delayCount, 1u);
}

}  // namespace
}  // namespace quil::dos_cpu
