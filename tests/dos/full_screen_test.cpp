// QUIL.EXE's full screen in DOSBox against the simulated PC, cell by cell
// (character and attribute): the same files and keys on both; on DOS the
// keys come from a redirected standard input, with the snapshot key of
// KEYPAUSE where the screen is compared and the keys that leave QUIL after
// it. The screenshot is read with the glyphs DOSBox drew for GLYPHS.COM in
// the same start. Then the DOS screen as QUIL gives it back after Esc.
#include <gtest/gtest.h>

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
};

std::string runDirectory(size_t index) { return "S" + std::to_string(index); }

// The simulated PC's screen once the keys before the snapshot are used up
// (the run then ends for want of keys), and QUIL.BIN after all the keys.
struct SimScreen {
    std::vector<TextCell> cells;
    std::optional<std::string> cacheAfter;
};

SimScreen simScreen(const ScreenCase& c, bool mono) {
    SimScreen result;
    {
        sim::SimPc pc;
        if (mono) pc.setVideoModeDirect(7);
        putFiles(pc, c.files);
        pc.setKeyWaitLimit(1000);
        pushKeyBytes(pc, c.keysBefore);
        runProgram(pc, c.words.empty() ? "" : " " + c.words);
        result.cells = textCells(pc.windowCells(mono ? 0xB000 : 0xB800, 0, 80));
    }
    sim::SimPc pc;
    if (mono) pc.setVideoModeDirect(7);
    putFiles(pc, c.files);
    pc.setKeyWaitLimit(1000);
    pushKeyBytes(pc, c.keysBefore + c.keysAfter);
    runProgram(pc, c.words.empty() ? "" : " " + c.words);
    if (pc.hasFile("QUIL.BIN")) result.cacheAfter = bytes(pc.file("QUIL.BIN"));
    return result;
}

std::vector<std::string> prepareScreenRuns(const DosboxRun& dosbox, const std::vector<ScreenCase>& cases) {
    dosbox.copyFile(QUIL_DOS_PROGRAM, "QUIL.EXE");
    putHelperPrograms(dosbox);
    std::vector<std::string> batch = {"C:\\GLYPHS.COM", "C:\\KEYPAUSE.COM"};
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string directory = runDirectory(i);
        putFiles(dosbox.onDrive(directory), cases[i].files);
        dosbox.putFile(directory + "/KEYS.KEY",
                       cases[i].keysBefore + std::string(SnapshotKey, 2) + cases[i].keysAfter);
        batch.push_back("CD \\" + directory);
        batch.push_back("C:\\QUIL.EXE " + cases[i].words + " <KEYS.KEY >OUT.TXT");
    }
    return batch;
}

// Runs the cases in one DOSBox start on `machine` and compares each
// screen; `extraBatch` runs after them and may take more snapshots, which
// are handed back.
std::vector<Screenshot> compareScreens(const std::string& machine, const std::vector<ScreenCase>& cases,
                                       CellReader& reader, const std::vector<std::string>& extraBatch = {},
                                       const std::vector<File>& extraFiles = {}) {
    const bool mono = machine == "hercules";
    DosboxRun dosbox({.machine = machine, .screen = true});
    std::vector<std::string> batch = prepareScreenRuns(dosbox, cases);
    putFiles(dosbox.drive(), extraFiles);
    batch.insert(batch.end(), extraBatch.begin(), extraBatch.end());
    EXPECT_TRUE(dosbox.run(batch)) << dosbox.failure();
    const std::vector<Screenshot>& shots = dosbox.snapshots();
    std::string why;
    if (shots.empty() || !reader.learn(shots[0], why)) {
        ADD_FAILURE() << "no glyph screen: " << why;
        return {};
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const ScreenCase& c = cases[i];
        SCOPED_TRACE(std::string(c.name) + " on " + machine + " (QUIL " + c.words + ", in C:\\" +
                     runDirectory(i) + ")");
        if (i + 1 >= shots.size()) {
            ADD_FAILURE() << "no screenshot: QUIL.EXE did not reach the snapshot key";
            continue;
        }
        const SimScreen expected = simScreen(c, mono);
        EXPECT_EQ(reader.differences(shots[i + 1], expected.cells), "") << "DOSBox shows:\n"
                                                                          << reader.text(shots[i + 1]);
        EXPECT_EQ(fileNamed(dosbox.onDrive(runDirectory(i)), "QUIL.BIN"), expected.cacheAfter);
    }
    return std::vector<Screenshot>(shots.begin() + std::min(shots.size(), cases.size() + 1), shots.end());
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
    };
}

// The DOS screen before and after a menu left with Esc, with standard
// output on the screen: a batch that shows a line, runs QUIL and takes a
// snapshot, and the files it needs.
const std::vector<std::string> GivenBackBatch = {"CD \\BACK", "CLS", "ECHO Before QUIL", "C:\\QUIL.EXE <KEYS.KEY",
                                                 "C:\\SNAP.COM"};
const std::vector<File> GivenBackFiles = {{"BACK/KEYS.KEY", Esc}};

// What DOS shows then: the echoed line and QUIL's line output as DOS
// writes them to the screen, all in 07h; the menu has left no trace.
void expectDosScreenGivenBack(const CellReader& reader, const std::vector<Screenshot>& extra) {
    ASSERT_EQ(extra.size(), 1u) << "no snapshot after QUIL left";
    sim::SimPc pc;
    pc.pushKey(0x1B);
    runProgram(pc, "");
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
}

TEST(DosFullScreen, MenuAndEditorShowTheSimulatedPcsCellsAndTheDosScreenComesBack) {
    std::string why;
    if (!dosProgramReady(true, why)) GTEST_SKIP() << why;
    CellReader reader;
    expectDosScreenGivenBack(reader, compareScreens("svga_s3", colourCases(), reader, GivenBackBatch, GivenBackFiles));
}

TEST(DosFullScreen, MonochromeAdapterShowsTheMonoVariant) {
    std::string why;
    if (!dosProgramReady(true, why)) GTEST_SKIP() << why;
    const std::string editSetup = bytes(setupFileWith(makeSetup(Rom27128, Split2x1, FileIntel)));
    CellReader reader;
    const std::vector<ScreenCase> cases = {
        {"the mono menu", {}, "", "", Esc},
        {"the mono editor after Hex Entry", {{"QUIL.SET", editSetup}, {"QUIL.BIN", imageOf(32768)}}, "EDIT", "h0F",
         "\r" + Esc},
    };
    expectDosScreenGivenBack(reader, compareScreens("hercules", cases, reader, GivenBackBatch, GivenBackFiles));
}

}  // namespace
}  // namespace quil::test
