// QUIL.EXE's editor on the CPU host: it draws straight into text video
// memory, polls the keyboard through DOS and downloads from its D command
// with progress digits on the screen. After the same keys the screen, the
// console bytes and what the units received are those of the simulated PC.
#include <gtest/gtest.h>

#include "quil_exe.h"
#include "sim/emulator_model.h"
#include "sim/sim_pc.h"
#include "support/run_program.h"
#include "support/setup_files.h"

namespace quil::dos_cpu {
namespace {

constexpr uint16_t Columns = 80, Rows = 25;

std::vector<uint16_t> cpuWindow(const CpuPc& pc) {
    std::vector<uint16_t> cells;
    for (uint16_t i = 0; i < Columns * Rows; ++i) cells.push_back(pc.videoCell(VideoSegmentColour, uint16_t(2 * i)));
    return cells;
}

// The characters of a window, a line a row, for a failure message.
std::string characters(const std::vector<uint16_t>& cells) {
    std::string text;
    for (size_t i = 0; i < cells.size(); ++i) {
        const uint8_t c = uint8_t(cells[i]);
        text += c >= 0x20 && c < 0x7F ? char(c) : '.';
        if (i % Columns == Columns - 1) text += '\n';
    }
    return text;
}

TEST(QuilExeEditor, DownloadCommandDrawsAndSendsAsTheSimulatedPc) {
    const std::vector<uint8_t> exe = quilExe(QuilExeBuilds[0]);
    ASSERT_FALSE(exe.empty()) << "QUIL.EXE is missing";
    const SetupRecord setup = test::makeSetup(Rom2764, Split1x1, FileIntel, 0x4000, CacheUpdate, PortAuto);
    std::vector<uint8_t> image(8192);
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 5 + 0x41);
    // Down two rows with the cursor keys (extended: 0, scan code), then D.
    const std::string typed = std::string("\0\x50\0\x50", 4) + "D";

    CpuPc pc;
    pc.disk().putFile("QUIL.SET", test::setupFileWith(setup));
    pc.disk().putFile("QUIL.BIN", image);
    pc.setCommandWords({"EDIT"});
    pc.pushKeys(typed);
    sim::EmulatorModel model(unitsFor(setup, QuilExeBuilds[0]));
    pc.attachDevice(0x378, &model);
    const RunResult result = pc.run(exe);
    EXPECT_EQ(result.failure.rfind("the program waits for a key and none is left", 0), 0u) << result.failure;
    EXPECT_EQ(model.verdict(), "");
    EXPECT_TRUE(model.targetImage(0) == image);

    sim::SimPc reference;
    for (uint16_t i = 0; i < Columns * Rows; ++i) reference.setCell(VideoSegmentColour, uint16_t(2 * i), 0x0720);
    reference.putFile("QUIL.SET", test::setupFileWith(setup));
    reference.putFile("QUIL.BIN", image);
    reference.pushExtendedKey(0x50);
    reference.pushExtendedKey(0x50);
    reference.pushKey('D');
    sim::EmulatorModel referenceModel(unitsFor(setup, QuilExeBuilds[0]));
    reference.attachDevice(0x378, &referenceModel);
    EXPECT_EQ(test::runProgram(reference, " EDIT"), 255);
    ASSERT_TRUE(reference.keyWaitRanOut());

    EXPECT_EQ(pc.console(), reference.consoleOutput());
    EXPECT_EQ(pc.videoMode(), reference.videoMode());
    const std::vector<uint16_t> expected = reference.windowCells(VideoSegmentColour, 0, Columns);
    const std::vector<uint16_t> shown = cpuWindow(pc);
    EXPECT_TRUE(shown == expected) << "QUIL.EXE shows\n" << characters(shown) << "the simulated PC\n" << characters(expected);
    EXPECT_EQ(referenceModel.verdict(), "");
}

}  // namespace
}  // namespace quil::dos_cpu
