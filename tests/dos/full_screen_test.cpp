// QUIL.EXE's full screen in DOSBox against the simulated PC, cell by cell
// (character and attribute): the same files and keys on both; on DOS the
// keys come from a redirected standard input, with the snapshot key of
// KEYPAUSE where the screen is compared and the keys that leave QUIL after
// it. The screenshot is read with the glyphs DOSBox drew for GLYPHS.COM in
// the same start. Then the DOS screen as QUIL gives it back after Esc, and
// the window centred on an 80 x 50 screen; a 40-column screen is switched
// to 80 columns.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "dos/cell_reader.h"
#include "dos/dosbox_run.h"
#include "dos/quil_runs.h"
#include "support/run_program.h"
#include "support/setup_files.h"

namespace quil::test {
namespace {

constexpr char SnapshotKey[] = "\x00\xFF";

struct ScreenCase {
    const char* name;
    std::vector<File> files;
    std::string words;
    std::string keysBefore;  // keys up to the comparison
    std::string keysAfter;   // keys that then leave QUIL
    uint8_t startMode = 3;   // the video mode QUIL starts in (1: set by MODE40.COM)
};

std::string runDirectory(size_t index) { return "S" + std::to_string(index); }

// One DOSBox start: the machine, the text rows of its screen (50 after
// LINES50.COM), batch lines before the glyph screen, and batch lines (with
// their files) after the cases, which may take more snapshots.
struct ScreenStart {
    std::string machine = "svga_s3";
    int rows = 25;
    std::vector<std::string> before = {};
    std::vector<std::string> after = {};
    std::vector<File> afterFiles = {};
};

// The simulated PC's whole text screen once the keys before the snapshot
// are used up (the run then ends for want of keys), and QUIL.BIN after all
// the keys.
struct SimScreen {
    std::vector<TextCell> cells;
    std::optional<std::string> cacheAfter;
};

SimScreen simScreen(const ScreenCase& c, const ScreenStart& start) {
    const bool mono = start.machine == "hercules";
    const uint16_t segment = mono ? 0xB000 : 0xB800;
    SimScreen result;
    auto run = [&](const std::string& keys, sim::SimPc& pc) {
        if (mono) pc.setVideoModeDirect(7);
        if (c.startMode != 3) pc.videoSetMode(c.startMode);
        pc.setLastRow(uint8_t(start.rows - 1));
        putFiles(pc, c.files);
        pc.setKeyWaitLimit(1000);
        pushKeyBytes(pc, keys);
        runProgram(pc, c.words.empty() ? "" : " " + c.words);
    };
    {
        sim::SimPc pc;
        run(c.keysBefore, pc);
        for (int top = 0; top < start.rows; top += 25) {
            std::vector<TextCell> part = textCells(pc.windowCells(segment, uint16_t(top * 160), 80));
            result.cells.insert(result.cells.end(), part.begin(), part.end());
        }
    }
    sim::SimPc pc;
    run(c.keysBefore + c.keysAfter, pc);
    if (pc.hasFile("QUIL.BIN")) result.cacheAfter = bytes(pc.file("QUIL.BIN"));
    return result;
}

std::vector<std::string> prepareScreenRuns(const DosboxRun& dosbox, const std::vector<ScreenCase>& cases,
                                           const ScreenStart& start) {
    dosbox.copyFile(QUIL_DOS_PROGRAM, "QUIL.EXE");
    putHelperPrograms(dosbox);
    std::vector<std::string> batch = start.before;
    batch.insert(batch.end(), {"C:\\GLYPHS.COM", "C:\\KEYPAUSE.COM"});
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string directory = runDirectory(i);
        putFiles(dosbox.onDrive(directory), cases[i].files);
        dosbox.putFile(directory + "/KEYS.KEY", cases[i].keysBefore + std::string(SnapshotKey, 2) + cases[i].keysAfter);
        batch.push_back("CD \\" + directory);
        if (cases[i].startMode == 1) batch.push_back("C:\\MODE40.COM");
        batch.push_back("C:\\QUIL.EXE " + cases[i].words + " <KEYS.KEY >OUT.TXT");
    }
    putFiles(dosbox.drive(), start.afterFiles);
    batch.insert(batch.end(), start.after.begin(), start.after.end());
    return batch;
}

// What the batch lines after the cases left: their snapshots, and C: for
// the files they wrote.
using AfterCases = std::function<void(const DosboxRun& dosbox, const std::vector<Screenshot>& snapshots)>;

// Runs the cases in one DOSBox start and compares each screen; then hands
// what came after them to `after`.
void compareScreens(const ScreenStart& start, const std::vector<ScreenCase>& cases, CellReader& reader,
                    const AfterCases& after = {}) {
    DosboxRun dosbox({.machine = start.machine, .screen = true});
    EXPECT_TRUE(dosbox.run(prepareScreenRuns(dosbox, cases, start))) << dosbox.failure();
    const std::vector<Screenshot>& shots = dosbox.snapshots();
    std::string why;
    if (shots.empty() || !reader.learn(shots[0], why, start.rows)) {
        ADD_FAILURE() << "no glyph screen: " << why;
        return;
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const ScreenCase& c = cases[i];
        SCOPED_TRACE(std::string(c.name) + " on " + start.machine + " with " + std::to_string(start.rows) +
                     " rows (QUIL " + c.words + ", in C:\\" + runDirectory(i) + ")");
        if (i + 1 >= shots.size()) {
            ADD_FAILURE() << "no screenshot: QUIL.EXE did not reach the snapshot key";
            continue;
        }
        const SimScreen expected = simScreen(c, start);
        EXPECT_EQ(reader.differences(shots[i + 1], expected.cells), "") << "DOSBox shows:\n"
                                                                        << reader.text(shots[i + 1]);
        EXPECT_EQ(fileNamed(dosbox.onDrive(runDirectory(i)), "QUIL.BIN"), expected.cacheAfter);
    }
    const size_t done = std::min(shots.size(), cases.size() + 1);
    if (after) after(dosbox, std::vector<Screenshot>(shots.begin() + done, shots.end()));
}

std::string imageOf(size_t size) {
    std::string data(size, 0);
    for (size_t i = 0; i < size; ++i) data[i] = char(i * 13 + 5);
    return data;
}

const std::string Esc = "\x1B";

std::vector<ScreenCase> colourCases() {
    const std::string editSetup = bytes(setupFileWith(makeSetup(Rom2764, Split1x1, FileIntel, 0x4000)));
    std::string monoFlag = bytes(setupFileWith(makeSetup(Rom27512, Split1x2, FileHex)));
    monoFlag[90] = 1;
    // clang-format off
    return {
        {"the menu on a default setup", {}, "", "", Esc},
        {"a 2x2 diagram", {{"QUIL.SET", bytes(setupFileWith(makeSetup(Rom27256, Split2x2, FileMotorola, 0x1234)))}},
         "", "", Esc},
        {"the menu after keys", {{"QUIL.SET", bytes(setupFileWith(makeSetup(Rom27010, Split1x4, FileBinary)))}}, "3",
         "rscp", Esc},
        {"the mono colours on a colour adapter", {{"QUIL.SET", monoFlag}}, "", "", Esc},
        {"the editor after Hex Entry",
         {{"QUIL.SET", editSetup}, {"QUIL.BIN", imageOf(8192)}},
         "EDIT", std::string("\x00\x50\x00\x4D", 4) + "h12AB3", "\r" + Esc},
        {"the menu from a 40-column screen", {}, "", "", Esc, 1},
    };
    // clang-format on
}

// The DOS screen before and after a menu left with Esc, with standard
// output on the screen: a batch that shows a line, runs QUIL and takes a
// snapshot, and the files it needs.
const std::vector<std::string> GivenBackBatch = {
    "CD \\BACK", "CLS", "ECHO Before QUIL", "C:\\QUIL.EXE <KEYS.KEY", "C:\\VIDEO.COM >VIDEO.TXT", "C:\\SNAP.COM"};
const std::vector<File> GivenBackFiles = {{"BACK/KEYS.KEY", Esc}};

// What DOS shows then: the echoed line and QUIL's line output as DOS
// writes them to the screen, all in 07h; the menu has left no trace. The
// video mode and the cursor shape are the simulated PC's after the run.
AfterCases expectDosScreenGivenBack(const CellReader& reader, const ScreenStart& start) {
    const bool mono = start.machine == "hercules";
    return [&reader, mono](const DosboxRun& dosbox, const std::vector<Screenshot>& extra) {
        ASSERT_EQ(extra.size(), 1u) << "no snapshot after QUIL left";
        sim::SimPc pc;
        if (mono) pc.setVideoModeDirect(7);
        pc.pushKey(0x1B);
        runProgram(pc, "");
        char video[16];
        std::snprintf(video, sizeof video, "%04X %02X%02X\r\n", pc.videoMode(), pc.cursorStart(), pc.cursorEnd());
        EXPECT_EQ(dosbox.file("BACK/VIDEO.TXT"), video) << "video mode and cursor shape after QUIL";

        const std::string teletype = "Before QUIL\r\n" + pc.consoleOutput();
        std::vector<TextCell> expected(2000);
        int row = 0, column = 0;
        for (char c : teletype) {
            if (c == '\r') {
                column = 0;
            } else if (c == '\n') {
                ++row;
            } else if (c != '\x07') {
                expected[row * 80 + column++] = {uint8_t(c), 0x07};
            }
        }
        // The cursor blinks where output resumes; that cell is left out.
        EXPECT_EQ(reader.differences(extra[0], expected, 12, {row * 80 + column}), "") << "DOSBox shows:\n"
                                                                                       << reader.text(extra[0]);
    };
}

TEST(DosFullScreen, MenuAndEditorShowTheSimulatedPcsCellsAndTheDosScreenComesBack) {
    std::string why;
    if (!dosProgramReady(true, why)) GTEST_SKIP() << why;
    CellReader reader;
    const ScreenStart start{.after = GivenBackBatch, .afterFiles = GivenBackFiles};
    compareScreens(start, colourCases(), reader, expectDosScreenGivenBack(reader, start));
}

TEST(DosFullScreen, MonochromeAdapterShowsTheMonoVariant) {
    std::string why;
    if (!dosProgramReady(true, why)) GTEST_SKIP() << why;
    const std::string editSetup = bytes(setupFileWith(makeSetup(Rom27128, Split2x1, FileIntel)));
    CellReader reader;
    // clang-format off
    const std::vector<ScreenCase> cases = {
        {"the mono menu", {}, "", "", Esc},
        {"the mono editor after Hex Entry", {{"QUIL.SET", editSetup}, {"QUIL.BIN", imageOf(32768)}}, "EDIT", "h0F",
         "\r" + Esc},
    };
    // clang-format on
    const ScreenStart start{.machine = "hercules", .after = GivenBackBatch, .afterFiles = GivenBackFiles};
    compareScreens(start, cases, reader, expectDosScreenGivenBack(reader, start));
}

TEST(DosFullScreen, OnA50RowScreenTheWindowIsCentred) {
    std::string why;
    if (!dosProgramReady(true, why)) GTEST_SKIP() << why;
    CellReader reader;
    const ScreenStart start{.rows = 50, .before = {"C:\\LINES50.COM"}};
    // clang-format off
    const std::vector<ScreenCase> cases = {
        {"the menu", {}, "", "", Esc},
        {"the editor", {{"QUIL.SET", bytes(setupFileWith(makeSetup(Rom2764, Split1x1, FileHex)))}}, "EDIT", "tOK",
         Esc + Esc},
    };
    // clang-format on
    compareScreens(start, cases, reader);
}

}  // namespace
}  // namespace quil::test
