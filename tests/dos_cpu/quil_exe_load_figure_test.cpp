// Figures for old PCs, counted exactly. Loading a 512 KB image (27040, 1x1) with PortSetting Off from Intel Hex
// and from binary: QUIL.EXE on the CPU host leaves QUIL.BIN holding the
// image and prints what quil-sim prints; and the instructions it runs per
// input byte, counted exactly, are reported (the figure to improve on for
// old PCs). The count runs from the end of the line "Reading input
// file..." to the start of "Closing cache file...": reading, storing and
// the page slots' own write-backs, but not the final one. DOS calls cost
// no instructions here.
#include <gtest/gtest.h>

#include <iostream>

#include "quil_exe.h"
#include "quil_sim_run.h"
#include "sim/emulator_model.h"
#include "support/setup_files.h"

namespace quil::dos_cpu {
namespace {

constexpr uint32_t ImageSize = 512 * 1024;

std::vector<uint8_t> image() {
    std::vector<uint8_t> bytes(ImageSize);
    for (uint32_t i = 0; i < ImageSize; ++i) bytes[i] = uint8_t(i * 37 + (i >> 11));
    return bytes;
}

// Instructions run between the end of `after` and the start of `before` in
// the console output.
uint64_t instructionsBetween(const CpuPc& pc, const std::string& after, const std::string& before) {
    const size_t from = pc.console().find(after), to = pc.console().find(before);
    if (from == std::string::npos || to == std::string::npos || to < from + after.size()) {
        ADD_FAILURE() << "no \"" << after << "\" then \"" << before << "\" in the console output";
        return 0;
    }
    return pc.consoleInstructions()[to] - pc.consoleInstructions()[from + after.size() - 1];
}

struct Format {
    const char* name;
    uint8_t fileType;
    const char* file;
};

class QuilExeLoadFigure : public ::testing::TestWithParam<Format> {};

TEST_P(QuilExeLoadFigure, LoadsAsQuilSimAndCountsInstructionsPerByte) {
    const Format& format = GetParam();
    const std::vector<uint8_t> exe = quilExe(QuilExeBuilds[0]);
    ASSERT_FALSE(exe.empty()) << "QUIL.EXE is missing";
    const std::vector<uint8_t> bytes = image();
    const std::vector<uint8_t> input = format.fileType == FileIntel ? intelHex(bytes, 16) : bytes;
    const std::map<std::string, std::vector<uint8_t>> files = {
        {"QUIL.SET",
         test::setupFileWith(test::makeSetup(Rom27040, Split1x1, format.fileType, 0, CacheUpdate, PortOff))},
        {"QUIL.BIN", std::vector<uint8_t>(ImageSize, 0xFF)},
        {format.file, input}};

    CpuPc pc;
    for (const auto& [name, content] : files) pc.disk().putFile(name, content);
    pc.setCommandWords({format.file});
    const RunResult result = pc.run(exe);
    ASSERT_EQ(result.failure, "");
    EXPECT_EQ(result.status, std::optional<uint8_t>(0)) << pc.console();
    EXPECT_TRUE(pc.disk().file("QUIL.BIN") == bytes);
    EXPECT_EQ(pc.ports().lptWrites + pc.ports().timerAccesses, 0u) << "PortSetting Off touches no port";

    const QuilSimRun sim = runQuilSim(files, {format.file});
    EXPECT_EQ(sim.status, 0);
    EXPECT_EQ(sim.output, pc.console());

    const uint64_t loading = instructionsBetween(pc, "Reading input file...\r\n", "Closing cache file...");
    const double perInputByte = double(loading) / double(input.size());
    const double perImageByte = double(loading) / double(ImageSize);
    std::cout << format.name << ": " << input.size() << " input bytes, " << loading << " instructions loading ("
              << pc.instructions() << " in the whole run): " << perInputByte << " per input byte, " << perImageByte
              << " per image byte\n";
    RecordProperty("instructions_loading", std::to_string(loading));
    RecordProperty("instructions_per_input_byte", std::to_string(perInputByte));
    EXPECT_GT(loading, uint64_t(ImageSize)) << "at least one instruction per byte stored";
}

// The same count for sending a 64 KB image (27512 1x1, FastDelays Off):
// from the end of "Downloading..." to the start of "Closing cache
// file...", calibration and search included, per image byte and per port
// write, at the default timer rate (delayCount 5).
TEST(QuilExeDownloadFigure, CountsInstructionsPerByteSent) {
    const std::vector<uint8_t> exe = quilExe(QuilExeBuilds[0]);
    ASSERT_FALSE(exe.empty()) << "QUIL.EXE is missing";
    const SetupRecord setup = test::makeSetup(Rom27512, Split1x1, FileBinary, 0, CacheUpdate, PortAuto);
    std::vector<uint8_t> bytes = image();
    bytes.resize(0x10000);
    CpuPc pc;
    pc.disk().putFile("QUIL.SET", test::setupFileWith(setup));
    pc.disk().putFile("PROG.BIN", bytes);
    pc.setCommandWords({"PROG.BIN"});
    sim::EmulatorModel model(unitsFor(setup, QuilExeBuilds[0]));
    pc.attachDevice(0x378, &model);
    const RunResult result = pc.run(exe);
    ASSERT_EQ(result.failure, "");
    ASSERT_EQ(model.verdict(), "");
    const uint64_t sending = instructionsBetween(pc, "Downloading...\r\n", "Closing cache file...");
    const uint64_t writes = pc.ports().lptWrites;
    std::cout << "download of 64 KB: " << writes << " port writes, " << model.checker().delays() << " delays, "
              << sending << " instructions: " << double(sending) / double(bytes.size()) << " per image byte, "
              << double(sending) / double(writes) << " per port write\n";
    RecordProperty("instructions_per_byte_sent", std::to_string(double(sending) / double(bytes.size())));
    EXPECT_GT(sending, writes) << "at least one instruction per write";
}

INSTANTIATE_TEST_SUITE_P(Formats, QuilExeLoadFigure,
                         ::testing::Values(Format{"Intel Hex", FileIntel, "PROG.HEX"},
                                           Format{"binary", FileBinary, "PROG.BIN"}),
                         [](const ::testing::TestParamInfo<Format>& info) {
                             return info.param.fileType == FileIntel ? std::string("IntelHex") : std::string("Binary");
                         });

}  // namespace
}  // namespace quil::dos_cpu
