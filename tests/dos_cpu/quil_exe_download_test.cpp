// Downloads by QUIL.EXE, every build of it, run instruction by instruction
// on the CPU host with the emulator model on LPT1: the strict checker
// passes, the binary's own counting loop makes exactly the delays the
// protocol asks for, the timer is used with interrupts off and the port
// with interrupts on, and the console bytes and what every chip received
// are those of quil-sim for the same files.
#include <gtest/gtest.h>

#include "quil_exe.h"
#include "quil_sim_run.h"
#include "sim/emulator_model.h"
#include "support/setup_files.h"

namespace quil::dos_cpu {
namespace {

struct Arrangement {
    const char* name;
    uint8_t romType, setSplit, fileType, fastDelays;
};

const Arrangement Arrangements[] = {
    {"2764_1x1", Rom2764, Split1x1, FileBinary, DelaysOff},
    {"2764_1x1_FastDelays", Rom2764, Split1x1, FileBinary, DelaysOn},
    {"27256_1x2", Rom27256, Split1x2, FileBinary, DelaysOff},
    {"27128_2x1_Intel", Rom27128, Split2x1, FileIntel, DelaysOff},
    {"2764_4x1_Intel", Rom2764, Split4x1, FileIntel, DelaysOff},
    {"27256_1x4", Rom27256, Split1x4, FileBinary, DelaysOff},
    {"27512_2x2", Rom27512, Split2x2, FileBinary, DelaysOff},
    {"27010_1x1", Rom27010, Split1x1, FileBinary, DelaysOff},
};

// Bytes that differ from address to address and from chip to chip.
std::vector<uint8_t> imageBytes(uint32_t size) {
    std::vector<uint8_t> image(size);
    for (uint32_t i = 0; i < size; ++i) image[i] = uint8_t(i * 131 + (i >> 8) * 7 + (i >> 16) * 29);
    return image;
}

// The bytes chip `chip` must hold: its share of the image by the set x split order.
std::vector<uint8_t> chipShare(const std::vector<uint8_t>& image, const SetupRecord& setup, uint8_t chip) {
    const uint32_t size = chipBytes(setup.romType);
    const uint8_t split = setup.setSplit == Split1x2 || setup.setSplit == Split2x2 ? 2
                          : setup.setSplit == Split1x4                             ? 4
                                                                                   : 1;
    const uint32_t set = chip / split, lane = chip % split;
    std::vector<uint8_t> share(size);
    for (uint32_t a = 0; a < size; ++a) share[a] = image[set * size * split + a * split + lane];
    return share;
}

bool buildRowIs(const QuilExeBuild& build) {
    return build.pulses27010 == QUIL_27010_PULSES && build.passes27010 == QUIL_27010_PASSES;
}

using DownloadParam = std::tuple<QuilExeBuild, Arrangement>;

class QuilExeDownload : public ::testing::TestWithParam<DownloadParam> {};

TEST_P(QuilExeDownload, ReachesTheUnitsAsQuilSimDoes) {
    const auto& [build, arrangement] = GetParam();
    const std::vector<uint8_t> exe = quilExe(build);
    ASSERT_FALSE(exe.empty()) << build.file << " is missing";

    const SetupRecord setup = test::makeSetup(arrangement.romType, arrangement.setSplit, arrangement.fileType, 0,
                                              CacheUpdate, PortAuto, arrangement.fastDelays);
    const uint8_t units = unitCount(setup.setSplit);
    const std::vector<uint8_t> image = imageBytes(chipBytes(setup.romType) * units);
    const bool intel = arrangement.fileType == FileIntel;
    const std::string input = intel ? "PROG.HEX" : "PROG.BIN";
    const std::map<std::string, std::vector<uint8_t>> files = {{"QUIL.SET", test::setupFileWith(setup)},
                                                               {input, intel ? intelHex(image, 32) : image}};

    CpuPc pc;
    for (const auto& [name, bytes] : files) pc.disk().putFile(name, bytes);
    pc.setCommandWords({input});
    sim::EmulatorModel model(unitsFor(setup, build));
    pc.attachDevice(0x378, &model);
    pc.recordLoopRuns(true);
    const RunResult result = pc.run(exe);
    ASSERT_EQ(result.failure, "");
    EXPECT_EQ(result.status, std::optional<uint8_t>(0)) << pc.console();
    EXPECT_EQ(model.verdict(), "");
    EXPECT_EQ(model.checker().downloadsCompleted(), 1u);

    // The counting loop: the calibration's 7000 passes, then one delay of
    // delayCount passes after every write that wants one.
    const std::vector<uint32_t>& runs = pc.loops().recorded();
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0], 7000u);
    EXPECT_EQ(runs.size() - 1, expectedDelays(setup, build));
    EXPECT_EQ(model.checker().delays(), expectedDelays(setup, build));
    EXPECT_EQ(std::count(runs.begin() + 1, runs.end(), runs[1]), long(runs.size() - 1)) << "delays of one length";
    EXPECT_EQ(pc.ports().timerAccessesInterruptsOn, 0u);
    EXPECT_EQ(pc.ports().lptAccessesInterruptsOff, 0u);

    for (uint8_t chip = 0; chip < units; ++chip)
        EXPECT_TRUE(model.targetImage(chip) == chipShare(image, setup, chip)) << "chip " << int(chip);

    if (setup.romType == Rom27010 && !buildRowIs(build)) return;  // quil-sim is built with the other row
    const QuilSimRun sim = runQuilSim(files, {input});
    EXPECT_EQ(sim.errors, "");
    EXPECT_EQ(sim.status, result.status.value_or(-1));
    EXPECT_EQ(sim.output, pc.console());
    ASSERT_EQ(sim.chips.size(), units);
    for (uint8_t chip = 0; chip < units; ++chip)
        EXPECT_TRUE(sim.chips[chip] == model.targetImage(chip)) << "chip " << int(chip);
    EXPECT_TRUE(sim.files.at("QUIL.BIN") == pc.disk().file("QUIL.BIN"));
}

std::string paramName(const ::testing::TestParamInfo<DownloadParam>& info) {
    return buildCaseName(std::get<0>(info.param), std::get<1>(info.param).name);
}

INSTANTIATE_TEST_SUITE_P(EveryBuild, QuilExeDownload,
                         ::testing::Combine(::testing::ValuesIn(QuilExeBuilds), ::testing::ValuesIn(Arrangements)),
                         paramName);

}  // namespace
}  // namespace quil::dos_cpu
