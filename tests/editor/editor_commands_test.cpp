// Download, Setup and leaving the editor: the download into the emulator
// model with the marker and the progress digits, the beep when no emulator
// answers, the setup menu accepted (QUIL.SET saved, QUIL.BIN reopened for
// the new geometry) and cancelled (everything put back), and Esc.
#include "editor_fixture.h"

#include <cstring>

#include "sim/emulator_model.h"

namespace quil::test {
namespace {

constexpr uint16_t Lpt1 = 0x378;

uint16_t cellOffset(unsigned column, unsigned row) { return uint16_t((row * 80 + column) * 2); }

// Forwards everything to the emulator model and notes each new look of the
// download area of row 17 (the progress digits at 57 to 59 and the marker
// at 60), looked at after every write.
class DownloadAreaWatcher final : public sim::ParallelDevice {
public:
    DownloadAreaWatcher(sim::SimPc& pc, sim::ParallelDevice& inner) : pc_(pc), inner_(inner) {}
    void dataWritten(uint8_t value) override {
        inner_.dataWritten(value);
        std::string now;
        for (unsigned column = 57; column <= 60; ++column) {
            const uint16_t cell = pc_.cell(VideoSegmentColour, cellOffset(column, 17));
            now += char(cell & 0xFF);
            // The marker, and the digits once there are any, in ColourHotkey.
            if ((cell & 0xFF) != ' ' && (cell >> 8) != AttrHotkey) attributesOtherThanHotkey = true;
        }
        if (now != last_) {
            shown.push_back(now);
            last_ = now;
        }
    }
    uint8_t status() override { return inner_.status(); }
    void delayed(uint16_t iterations) override { inner_.delayed(iterations); }

    std::vector<std::string> shown;
    bool attributesOtherThanHotkey = false;

private:
    sim::SimPc& pc_;
    sim::ParallelDevice& inner_;
    std::string last_;
};

std::string hex3(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%03X", value);
    return text;
}

bool sameBlock(const SetupBlock& a, const SetupBlock& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameRecord(const SetupRecord& a, const SetupRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The download area after a download: blanks in ColourNormal at 57 to 60.
void expectDownloadAreaCleared(const EditorRig& rig) {
    for (unsigned column = 57; column <= 60; ++column) {
        EXPECT_EQ(uint8_t(rig.cell(column, 17)), ' ') << column;
        EXPECT_EQ(rig.attribute(column, 17), AttrNormal) << column;
    }
}

// --- Download ---

TEST_F(EditorTest, DownloadSendsTheImageWithItsEditsAndShowsProgress) {
    useSetup(makeSetup(Rom2764, Split1x1, FileBinary, 0, CacheUpdate, PortAuto));
    openImage();
    sim::EmulatorModel model;
    model.configure({Rom2764, Split1x1, false, 12, 1});
    DownloadAreaWatcher watcher(pc, model);
    pc.attachDevice(Lpt1, &watcher);
    goTo(0x10);
    type("h5a\r");  // held in the page buffer only
    type("d");
    editUntilKeysRunOut();

    EXPECT_EQ(model.verdict(), "");
    std::vector<uint8_t> expected = image;
    expected[0x10] = 0x5A;
    EXPECT_EQ(model.targetImage(0), expected);
    EXPECT_EQ(pc.file("QUIL.BIN"), image);  // nothing was written back first
    EXPECT_EQ(pc.consoleOutput(), "");

    // The marker first (during the search), then for 2764 two passes of
    // 8192 addresses with a count every 256 of them, the marker beside the
    // digits all along.
    std::vector<std::string> progress = {"   \x10"};
    for (unsigned pass = 0; pass < 2; ++pass)
        for (unsigned step = 0; step < 0x20; ++step) progress.push_back(hex3(step) + "\x10");
    EXPECT_EQ(watcher.shown, progress);
    EXPECT_FALSE(watcher.attributesOtherThanHotkey);

    expectDownloadAreaCleared(*this);
    EXPECT_EQ(state().cursorAddress, 0x11u);
    EXPECT_EQ(state().editorMode, EditorMode::Browse);
}

// PortSetting Off stops only the download run: the editor searches the
// ports as with Auto.
TEST_F(EditorTest, DownloadWithPortOffSearchesThePorts) {
    useSetup(makeSetup(Rom27256, Split2x1, FileBinary, 0, CacheUpdate, PortOff));
    openImage();
    sim::EmulatorModel model;
    model.configure({Rom27256, Split2x1, false, 12, 1});
    pc.setLptBase(2, 0x3BC);
    pc.attachDevice(0x3BC, &model);
    type("d");
    editUntilKeysRunOut();
    EXPECT_EQ(model.verdict(), "");
    EXPECT_EQ(model.targetImage(0), std::vector<uint8_t>(image.begin(), image.begin() + 0x8000));
    EXPECT_EQ(model.targetImage(1), std::vector<uint8_t>(image.begin() + 0x8000, image.end()));
    EXPECT_EQ(pc.consoleOutput(), "");
}

// Without an emulator: a beep, the marker erased, the dump as it was.
TEST(EditorDownload, WithoutEmulatorBeepsAndLeavesTheScreenAsItWas) {
    auto start = [](EditorRig& rig) {
        rig.useSetup(makeSetup(Rom2764, Split1x1, FileIntel, 0x4000, CacheUpdate, PortAuto));
        rig.openImage();
        rig.goTo(0x4123);
    };
    EditorRig without;
    start(without);
    without.editUntilKeysRunOut();
    EditorRig with;
    start(with);
    with.type("d");
    with.editUntilKeysRunOut();

    EXPECT_EQ(with.pc.consoleOutput(), "\a");
    expectDownloadAreaCleared(with);
    for (unsigned row = 0; row < 25; ++row) {
        for (unsigned column = 0; column < 80; ++column) {
            if (row == 17 && column >= 57 && column <= 60) continue;
            EXPECT_EQ(with.cell(column, row), without.cell(column, row)) << column << "," << row;
        }
    }
    EXPECT_EQ(with.state().cursorAddress, 0x123u);
}

TEST(EditorDownload, OnlyInBrowse) {
    for (const char* keys : {"cd", "fd", "t"}) {
        SCOPED_TRACE(keys);
        EditorRig rig;
        rig.useSetup(makeSetup(Rom2764, Split1x1, FileBinary, 0, CacheUpdate, PortAuto));
        rig.openImage();
        rig.type(keys);
        if (std::string(keys) == "t") rig.type("\x04");  // Ctrl+D is no text and no command
        rig.editUntilKeysRunOut();
        EXPECT_EQ(rig.pc.consoleOutput(), "");  // no search, so no beep
        EXPECT_EQ(uint8_t(rig.cell(60, 17)), ' ');
    }
}

// --- Setup accepted ---

const std::string SavedAndReopened = "Saving setup file...\r\nClosing cache file...\r\nOpening cache file...\r\n";

TEST_F(EditorTest, SetupAcceptedWithoutChangesKeepsTheImageAndItsEdits) {
    const SetupRecord setup = makeSetup(Rom2764, Split1x1, FileBinary);
    useSetup(setup, 4);
    openImage();
    goTo(0x123);
    type("h77\r");
    type("s\r");
    editUntilKeysRunOut();

    EXPECT_EQ(pc.consoleOutput(), SavedAndReopened);
    EXPECT_EQ(pc.file("QUIL.SET"), setupFileWith(setup, 4));
    std::vector<uint8_t> expected = image;
    expected[0x123] = 0x77;
    EXPECT_EQ(pc.file("QUIL.BIN"), expected);
    EXPECT_EQ(state().cursorAddress, 0x124u);
    EXPECT_EQ(state().pageTop, 0x100u);
    EXPECT_EQ(rowAddress(0), "000100");
    EXPECT_EQ(glyphs(62, 17, 8), "Download");  // the editor screen is back
    EXPECT_TRUE(program.console().directVideo());
    EXPECT_EQ(byteAt(0x123), 0x77);
}

struct ShrinkCase {
    const char* name;
    uint32_t goTo;
    unsigned left;  // presses of Left after the go-to
    uint32_t cursor, pageTop;
};

// 27128 (16 KB) to 2764 (8 KB): QUIL.BIN is made afresh at the new size,
// filled by CacheMode; the cursor and the page stay inside the image.
TEST(EditorSetupAccepted, SmallerImageBringsCursorAndPageInside) {
    const ShrinkCase cases[] = {
        {"cursor beyond the new end", 0x3000, 0, 0x1FFF, 0x1F00},
        {"cursor on the last byte, page reaching past the end", 0x2000, 1, 0x1FFF, 0x1F00},
        {"cursor inside, page reaching past the end", 0x2000, 0x81, 0x1F7F, 0x1F00},
        {"cursor and page inside", 0x1E80, 0, 0x1E80, 0x1E00},
    };
    for (const ShrinkCase& c : cases) {
        for (uint8_t cacheMode : {CacheUpdate, CacheNew00}) {
            SCOPED_TRACE(std::string(c.name) + ", cache mode " + std::to_string(cacheMode));
            EditorRig rig;
            const SetupRecord before = makeSetup(Rom27128, Split1x1, FileBinary, 0, cacheMode);
            rig.useSetup(before);
            rig.openImage();
            rig.goTo(c.goTo);
            rig.press(ScanLeft, c.left);
            rig.type("sr\r");  // 27128 -> 2764
            rig.editUntilKeysRunOut();

            SetupRecord after = before;
            after.romType = Rom2764;
            EXPECT_EQ(rig.pc.file("QUIL.SET"), setupFileWith(after));
            EXPECT_EQ(rig.pc.file("QUIL.BIN"), std::vector<uint8_t>(0x2000, cacheMode == CacheNew00 ? 0x00 : 0xFF));
            EXPECT_EQ(rig.imageSize(), 0x2000u);
            EXPECT_EQ(rig.state().cursorAddress, c.cursor);
            EXPECT_EQ(rig.state().pageTop, c.pageTop);
            EXPECT_EQ(rig.rowAddress(0), hex6(c.pageTop));
            EXPECT_EQ(rig.rowAddress(15), hex6(c.pageTop + 0xF0));
            EXPECT_EQ(rig.cursorField(), hex6(c.cursor));
        }
    }
}

TEST_F(EditorTest, SetupAcceptedWithLargerImageStartsAFreshImage) {
    useSetup(makeSetup(Rom2764, Split1x1, FileBinary));
    openImage();
    goTo(0x1234);
    type("sr\r");  // 2764 -> 27040
    editUntilKeysRunOut();
    EXPECT_EQ(pc.file("QUIL.BIN"), std::vector<uint8_t>(0x80000, 0xFF));
    EXPECT_EQ(state().cursorAddress, 0x1234u);
    EXPECT_EQ(state().pageTop, 0x1200u);
    press(ScanEnd);  // the new end is reached
    editUntilKeysRunOut();
    EXPECT_EQ(state().cursorAddress, 0x7FFFFu);
}

// Setup 1 numbers the bytes from its Offset: the rows and the cursor field
// follow at once.
TEST_F(EditorTest, SetupAcceptedWithAnotherStoredSetupShowsItsAddresses) {
    useSetup(makeSetup(Rom2764, Split1x1, FileBinary));
    program.setups().block.storedSetups[1] = makeSetup(Rom2764, Split1x1, FileIntel, 0x10000);
    openImage();
    goTo(0x120);
    press(ScanRight);
    type("s");
    press(ScanRight);  // the menu's next setup
    type("\r");
    editUntilKeysRunOut();
    EXPECT_EQ(program.setups().block.currentSetup, 1);
    EXPECT_EQ(pc.file("QUIL.BIN"), image);  // the same size: kept
    EXPECT_EQ(rowAddress(0), "010100");
    EXPECT_EQ(cursorField(), "010121");
    EXPECT_EQ(pc.file("QUIL.SET")[91], 1);
}

// --- Setup cancelled ---

struct CancelCase {
    const char* name;
    std::string menuKeys;  // between S and Esc
    bool rightArrow;       // the menu's next setup first
};

TEST(EditorSetupCancelled, PutsEverythingBack) {
    const CancelCase cases[] = {
        {"RomType changed", "r", false},
        {"several fields changed", "rsfcpd", false},
        {"another stored setup", "", true},
        {"another stored setup changed", "rr", true},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto start = [](EditorRig& rig) {
            rig.useSetup(makeSetup(Rom27128, Split1x2, FileIntel, 0x8000), 3);
            rig.program.setups().block.storedSetups[4] = makeSetup(Rom27040, Split4x1, FileHex);
            rig.openImage();
            rig.goTo(0xA345);
            rig.type("h12\r");
        };
        EditorRig without;
        start(without);
        without.editUntilKeysRunOut();

        EditorRig rig;
        start(rig);
        const SetupBlock block = rig.program.setups().block;
        const SetupRecord live = rig.program.setups().liveSetup;
        const unsigned creates = rig.pc.dosCounts().create;
        rig.type("s" + c.menuKeys);
        if (c.rightArrow) rig.press(ScanRight);
        rig.type(c.menuKeys + "\x1B");
        rig.editUntilKeysRunOut();

        EXPECT_TRUE(sameBlock(rig.program.setups().block, block));
        EXPECT_TRUE(sameRecord(rig.program.setups().liveSetup, live));
        EXPECT_EQ(rig.imageSize(), 0x8000u);
        EXPECT_FALSE(rig.pc.hasFile("QUIL.SET"));
        EXPECT_EQ(rig.pc.dosCounts().create, creates);
        EXPECT_EQ(rig.pc.consoleOutput(), "");
        EXPECT_EQ(rig.pc.file("QUIL.BIN"), rig.image);  // untouched, still open
        EXPECT_EQ(rig.byteAt(0x2345), 0x12);
        EXPECT_EQ(rig.state().cursorAddress, 0x2346u);
        EXPECT_EQ(rig.state().pageTop, 0x2300u);
        // The editor screen rebuilt: the same texts, the dump in the same
        // colours (the panel is drawn afresh, so the blanks that the go-to
        // field and the end of Hex Entry left in other colours are gone).
        EXPECT_EQ(screenText(rig.pc), screenText(without.pc));
        for (unsigned row = 0; row < 16; ++row) {
            for (unsigned column = 0; column < 80; ++column) {
                EXPECT_EQ(rig.attribute(column, row), without.attribute(column, row)) << column << "," << row;
            }
        }
        EXPECT_EQ(rig.attribute(17, 20), AttrFrame);
        for (unsigned row = 17; row <= 20; ++row) EXPECT_EQ(rig.attribute(30, row), AttrFrame) << row;
    }
}

// --- Leaving ---

TEST_F(EditorTest, EscLeavesWithTheDosScreenBackAndTheEditsInTheCacheFile) {
    openSmallImage();
    for (uint16_t i = 0; i < 2000; ++i)
        pc.setCell(VideoSegmentColour, uint16_t(2 * i), uint16_t(0x0700 | ('A' + i % 26)));
    const std::vector<uint16_t> dosScreen = pc.windowCells(VideoSegmentColour, 0, 80);
    goTo(0x40);
    type("tquil\x1B\x1B");
    editAndLeave();
    EXPECT_EQ(pc.windowCells(VideoSegmentColour, 0, 80), dosScreen);
    EXPECT_EQ(pc.cursorStart(), 6);
    EXPECT_EQ(pc.cursorEnd(), 7);
    EXPECT_FALSE(program.console().directVideo());
    EXPECT_TRUE(program.flags().editorActive);
    ASSERT_FALSE(catchExit([&] { program.cache().closeCacheFile(); }));
    std::vector<uint8_t> expected = image;
    std::memcpy(expected.data() + 0x40, "quil", 4);
    EXPECT_EQ(pc.file("QUIL.BIN"), expected);
}

TEST_F(EditorTest, EscInAModeEndsOnlyTheMode) {
    openSmallImage();
    type("c\x1B");
    editUntilKeysRunOut();
    EXPECT_EQ(state().editorMode, EditorMode::Browse);
    EXPECT_TRUE(program.console().directVideo());
    type("\x1B");
    editAndLeave();
    EXPECT_FALSE(program.console().directVideo());
}

TEST_F(EditorTest, SetupOnlyInBrowse) {
    openSmallImage();
    type("hs");  // S is no digit
    editUntilKeysRunOut();
    EXPECT_EQ(state().editorMode, EditorMode::HexEntry);
    EXPECT_FALSE(program.flags().menuShown);
    EXPECT_EQ(glyphs(62, 18, 5), "Setup");
}

}  // namespace
}  // namespace quil::test
