// QUIL.EXE's full screen on the CPU host: the editor and the setup menu
// draw straight into text video memory and poll the keyboard through DOS;
// the editor downloads from its D command with progress digits on the
// screen; both give the DOS screen back when left. After the same keys the
// screen, the cursor, the console bytes, QUIL.BIN, QUIL.SET and what the
// units received are those of the simulated PC.
#include <gtest/gtest.h>

#include "quil_exe.h"
#include "sim/emulator_model.h"
#include "sim/sim_pc.h"
#include "support/run_program.h"
#include "support/setup_files.h"

namespace quil::dos_cpu {
namespace {

constexpr uint16_t Columns = 80, Rows = 25;
const std::string Down = std::string("\0\x50", 2);  // extended key: 0, then the scan code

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

// QUIL with `word` and `keys` on both PCs, each with the emulator model on LPT1.
class QuilExeEditor : public ::testing::Test {
protected:
    const SetupRecord setup = test::makeSetup(Rom2764, Split1x1, FileIntel, 0x4000, CacheUpdate, PortAuto);
    std::vector<uint8_t> image = std::vector<uint8_t>(8192);
    CpuPc pc;
    sim::EmulatorModel model{unitsFor(setup, QuilExeBuilds[0])};
    sim::SimPc reference;
    sim::EmulatorModel referenceModel{unitsFor(setup, QuilExeBuilds[0])};
    RunResult result;
    int referenceStatus = -1;

    void runBoth(const std::string& keys, const std::string& word = "EDIT") {
        const std::vector<uint8_t> exe = quilExe(QuilExeBuilds[0]);
        ASSERT_FALSE(exe.empty()) << "QUIL.EXE is missing";
        for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 5 + 0x41);

        pc.disk().putFile("QUIL.SET", test::setupFileWith(setup));
        pc.disk().putFile("QUIL.BIN", image);
        pc.setCommandWords({word});
        pc.pushKeys(keys);
        pc.attachDevice(0x378, &model);
        result = pc.run(exe);

        // The DOS screen both start from: blanks.
        for (uint16_t i = 0; i < Columns * Rows; ++i) reference.setCell(VideoSegmentColour, uint16_t(2 * i), 0x0720);
        reference.putFile("QUIL.SET", test::setupFileWith(setup));
        reference.putFile("QUIL.BIN", image);
        reference.pushKeys(keys);
        reference.attachDevice(0x378, &referenceModel);
        referenceStatus = test::runProgram(reference, " " + word);
    }

    void expectSameScreenAndFiles() {
        EXPECT_EQ(pc.console(), reference.consoleOutput());
        EXPECT_EQ(pc.videoMode(), reference.videoMode());
        EXPECT_EQ(pc.cursorStart(), reference.cursorStart());
        EXPECT_EQ(pc.cursorEnd(), reference.cursorEnd());
        const std::vector<uint16_t> expected = reference.windowCells(VideoSegmentColour, 0, Columns);
        const std::vector<uint16_t> shown = cpuWindow(pc);
        EXPECT_TRUE(shown == expected) << "QUIL.EXE shows\n"
                                       << characters(shown) << "the simulated PC\n"
                                       << characters(expected);
        EXPECT_TRUE(pc.disk().file("QUIL.BIN") == reference.file("QUIL.BIN"));
        EXPECT_TRUE(pc.disk().file("QUIL.SET") == reference.file("QUIL.SET"));
    }
};

TEST_F(QuilExeEditor, DownloadCommandDrawsAndSendsAsTheSimulatedPc) {
    runBoth(Down + Down + "D");
    // Both runs end waiting for a key, with the editor on the screen.
    EXPECT_EQ(result.failure.rfind("the program waits for a key and none is left", 0), 0u) << result.failure;
    EXPECT_EQ(referenceStatus, 255);
    EXPECT_TRUE(reference.keyWaitRanOut());
    EXPECT_EQ(model.verdict(), "");
    EXPECT_EQ(referenceModel.verdict(), "");
    EXPECT_TRUE(model.targetImage(0) == image);
    expectSameScreenAndFiles();
}

TEST_F(QuilExeEditor, HexEntryReachesQuilBinAndEscGivesTheDosScreenBack) {
    runBoth(Down + "HAB\r\x1b");
    ASSERT_EQ(result.failure, "");
    EXPECT_EQ(result.status, std::optional<uint8_t>(0));
    EXPECT_EQ(referenceStatus, 0);
    EXPECT_NE(pc.disk().file("QUIL.BIN"), image) << "the typed byte is in the cache file";
    expectSameScreenAndFiles();
}

TEST_F(QuilExeEditor, SetupMenuWithItsDiagramAsTheSimulatedPc) {
    // The menu of setup 0; two Down keys and Right change a field (the
    // screen then shows the new diagram); the run ends waiting for a key.
    runBoth(Down + Down + std::string("\0\x4D", 2), "0");
    EXPECT_EQ(result.failure.rfind("the program waits for a key and none is left", 0), 0u) << result.failure;
    EXPECT_EQ(referenceStatus, 255);
    expectSameScreenAndFiles();
}

TEST_F(QuilExeEditor, SetupMenuSavedWithEnterAsTheSimulatedPc) {
    runBoth(Down + std::string("\0\x4D", 2) + "\r", "0");
    ASSERT_EQ(result.failure, "");
    EXPECT_EQ(result.status, std::optional<uint8_t>(0));
    EXPECT_EQ(referenceStatus, 0);
    EXPECT_NE(pc.disk().file("QUIL.SET"), test::setupFileWith(setup)) << "the changed setup is saved";
    expectSameScreenAndFiles();
}

}  // namespace
}  // namespace quil::dos_cpu
