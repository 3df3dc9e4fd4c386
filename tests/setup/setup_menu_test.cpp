// The setup menu: its screen, its keys and how it leaves.
#include <cstring>

#include "setup_fixture.h"
#include "base/maker.h"

namespace quil::test {
namespace {

constexpr uint8_t ScanUp = 0x48, ScanDown = 0x50, ScanLeft = 0x4B, ScanRight = 0x4D;
constexpr uint8_t ScanCtrlLeft = 0x73, ScanCtrlRight = 0x74, ScanF1 = 0x3B;

// Number of cells of a UTF-8 text (one glyph per cell).
unsigned cellCount(const std::string& text) {
    unsigned cells = 0;
    for (unsigned char c : text) cells += (c & 0xC0) != 0x80;
    return cells;
}

struct FieldRow {
    unsigned column, row;
    std::string glyphs;
    unsigned chosenCell, chosenWidth;  // a width of 0: nothing chosen
};

class SetupMenuTest : public SetupTest {
protected:
    // Runs the menu on `keys` (ended by Enter or Esc) with the screen kept
    // open, and returns the screen it left.
    std::string menuScreen(const std::string& keys = "\x1B") {
        pc.pushKeys(keys);
        runMenuKeepingScreen();
        return screen();
    }

    static SetupRecord record(uint8_t romType, uint8_t setSplit, uint32_t offset, uint8_t fileType = FileIntel) {
        SetupRecord r{};
        r.romType = romType;
        r.setSplit = setSplit;
        r.fileType = fileType;
        r.setOffset(offset);
        return r;
    }

    static bool sameRecord(const SetupRecord& a, const SetupRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    // A choice field: its texts, the chosen cells in ColourChosen.
    void expectField(const FieldRow& field) const {
        const unsigned cells = cellCount(field.glyphs);
        EXPECT_EQ(glyphs(field.column, field.row, cells), field.glyphs);
        std::string expected;
        for (unsigned i = 0; i < cells; ++i) {
            const bool chosen = i >= field.chosenCell && i < field.chosenCell + field.chosenWidth;
            expected += std::string(i ? " " : "") + (chosen ? "3F" : "78");
        }
        EXPECT_EQ(attributes(field.column, field.row, cells), expected);
    }
};

// --- the screen ---

TEST_F(SetupMenuTest, GoldenDefaultSetup) { expectGolden(menuScreen(), "tests/setup/golden/menu_default.txt"); }

TEST_F(SetupMenuTest, Golden27040TwoByTwo) {
    live = record(Rom27040, Split2x2, 0);
    expectGolden(menuScreen(), "tests/setup/golden/menu_27040_2x2.txt");
}

TEST_F(SetupMenuTest, Golden2764FourBy1AtFF8000) {
    live = record(Rom2764, Split4x1, 0xFF8000);
    expectGolden(menuScreen(), "tests/setup/golden/menu_2764_4x1_ff8000.txt");
}

TEST_F(SetupMenuTest, Golden27512) {
    live = record(Rom27512, Split1x2, 0, FileMotorola);
    expectGolden(menuScreen(), "tests/setup/golden/menu_27512_1x2.txt");
}

TEST_F(SetupMenuTest, Golden27256) {
    live = record(Rom27256, Split2x1, 0x8000, FileBinary);
    live.cacheMode = CacheNew00;
    live.portSetting = PortLpt2;
    live.fastDelays = DelaysOn;
    setups.block.currentSetup = 7;
    expectGolden(menuScreen(), "tests/setup/golden/menu_27256_2x1.txt");
}

TEST_F(SetupMenuTest, GoldenMonoColoursOnAColourAdapter) {
    setups.block.monoFlag = 1;
    expectGolden(menuScreen(), "tests/setup/golden/menu_mono.txt");
    EXPECT_EQ(program.console().videoSegment(), VideoSegmentColour);
}

// 1x4 -> 2x1 -> 2x2 -> 4x1 -> 1x1: the screen is that of a fresh 1x1.
TEST_F(SetupMenuTest, ChangeToOneChipLeavesNoTraceOfFour) {
    live.setSplit = Split1x4;
    expectGolden(menuScreen("SSSS\x1B"), "tests/setup/golden/menu_default.txt");
}

struct PlacedLabel {
    unsigned column, row;
    std::string glyphs, attributes;
};

TEST_F(SetupMenuTest, LabelsWithHotKeys) {
    menuScreen();
    auto hotFirst = [&](unsigned cells) { return "7F " + same(0x78, cells - 1); };
    // clang-format off
    const PlacedLabel labels[] = {
        {13, 1, "ROM:", hotFirst(4)},
        {5, 2, "Set x Split:", hotFirst(12)},
        {7, 3, "File Type:", hotFirst(10)},
        {10, 4, "Offset:", hotFirst(7)},
        {6, 5, "Cache File:", hotFirst(11)},
        {3, 6, "Parallel Port:", hotFirst(14)},
        {46, 6, "Delays for fast PC's:", hotFirst(21)},
        {3, 21, "← → Setup:", same(0x7F, 3) + " " + same(0x78, 7)},
        {36, 21, "^← ^→ Copy    ◄─┘ Save & Exit    ESC Exit",
         same(0x7F, 5) + " " + same(0x78, 9) + " " + same(0x7F, 3) + " " + same(0x78, 16) + " " +
             same(0x7F, 3) + " " + same(0x78, 5)},
    };
    // clang-format on
    for (const PlacedLabel& label : labels) {
        SCOPED_TRACE(label.glyphs);
        const unsigned cells = cellCount(label.glyphs);
        EXPECT_EQ(glyphs(label.column - 1, label.row, cells + 2), " " + label.glyphs + " ");
        EXPECT_EQ(attributes(label.column, label.row, cells), label.attributes);
    }
}

TEST_F(SetupMenuTest, FrameAndDividers) {
    menuScreen();
    EXPECT_EQ(glyphs(0, 0, 3), "█▀▀");
    EXPECT_EQ(glyphs(78, 0, 2), "▀█");
    EXPECT_EQ(glyphs(0, 1, 1), "█");
    EXPECT_EQ(glyphs(79, 24, 1), "█");
    for (unsigned row : {7u, 20u, 22u}) {
        SCOPED_TRACE("divider row " + std::to_string(row));
        std::string line = "█";
        for (int i = 0; i < 78; ++i) line += "─";
        EXPECT_EQ(glyphs(0, row, 80), line + "█");
        EXPECT_EQ(attributes(0, row, 80), same(0x70, 80));
    }
}

// The title keeps the frame's two blank columns on both sides: the maker's
// texts leave room for six blanks, not twelve, between the three parts.
TEST_F(SetupMenuTest, TitleLine) {
    menuScreen();
    const std::string title =
        std::string("Quillon v1.9 Setup") + std::string(12, ' ') + MakerNotice + std::string(12, ' ') + MakerTelephone;
    ASSERT_LE(title.size(), 75u);
    const size_t rest = 78 - 2 - title.size();
    EXPECT_EQ(glyphs(1, 23, 78), "  " + title + std::string(rest, ' '));
    EXPECT_EQ(attributes(3, 23, title.size()), same(0x7B, title.size()));
    EXPECT_EQ(attributes(1, 23, 2), same(0x70, 2));
    EXPECT_EQ(attributes(3 + title.size(), 23, rest), same(0x70, rest));
    std::string bottom = "█";
    for (int i = 0; i < 78; ++i) bottom += "▄";
    EXPECT_EQ(glyphs(0, 24, 80), bottom + "█");
}

TEST_F(SetupMenuTest, ChoiceFieldsHighlightTheCurrentCode) {
    live = record(Rom27128, Split2x1, 0x00ABCD, FileHex);
    live.cacheMode = CacheNewFF;
    live.portSetting = PortOff;
    live.fastDelays = DelaysOn;
    setups.block.currentSetup = 9;
    menuScreen();
    const FieldRow fields[] = {
        {18, 1, "27040 27020 27010 27512 27256 27128 2764", 30, 5},
        {18, 2, "1x1 1x2 1x4 2x1 2x2 4x1", 12, 3},
        {18, 3, "Intel Motorola Hex Binary", 15, 3},
        {18, 5, "Update New(FF) New(00)", 7, 7},
        {18, 6, "Auto 1 2 3 Off", 11, 3},
        {68, 6, "Off On", 4, 2},
        {14, 21, "0 1 2 3 4 5 6 7 8 9", 18, 1},
    };
    for (const FieldRow& field : fields) {
        SCOPED_TRACE(field.glyphs);
        expectField(field);
    }
    EXPECT_EQ(glyphs(17, 4, 8), " 00ABCD ");
    EXPECT_EQ(attributes(18, 4, 6), same(0x78, 6));
}

TEST_F(SetupMenuTest, ValueOutsideTheListHighlightsNothing) {
    live.fileType = 9;
    menuScreen();
    expectField({18, 3, "Intel Motorola Hex Binary", 0, 0});
}

// --- the keys ---

struct NextCodeCase {
    std::string keys;
    uint8_t SetupRecord::*setting;
    uint8_t start;
    uint8_t expected;
};

TEST_F(SetupMenuTest, HotKeysStepTheirSettingsWithWrap) {
    // clang-format off
    const NextCodeCase cases[] = {
        {"R", &SetupRecord::romType, 0, 1},
        {"RRRRRRR", &SetupRecord::romType, 0, 0},
        {"RRRRRRR", &SetupRecord::romType, 4, 4},
        {"r", &SetupRecord::romType, 6, 0},
        {"R", &SetupRecord::romType, 9, 0},  // out of range: 0 at the first press
        {"SS", &SetupRecord::setSplit, 0, 2},
        {"SSSSSS", &SetupRecord::setSplit, 3, 3},
        {"s", &SetupRecord::setSplit, 5, 0},
        {"F", &SetupRecord::fileType, 3, 0},
        {"ff", &SetupRecord::fileType, 0, 2},
        {"C", &SetupRecord::cacheMode, 2, 0},
        {"cc", &SetupRecord::cacheMode, 0, 2},
        {"PPPP", &SetupRecord::portSetting, 0, 4},
        {"p", &SetupRecord::portSetting, 4, 0},
        {"D", &SetupRecord::fastDelays, 0, 1},
        {"DD", &SetupRecord::fastDelays, 0, 0},
        {"d", &SetupRecord::fastDelays, 1, 0},
    };
    // clang-format on
    for (const NextCodeCase& c : cases) {
        SCOPED_TRACE("keys \"" + c.keys + "\" from " + std::to_string(c.start));
        sim::SimPc fresh;
        auto run = makeProgram(fresh);
        run.flags().editorActive = true;
        run.setups().liveSetup.*c.setting = c.start;
        fresh.pushKeys(c.keys + "\x1B");
        std::optional<MenuResult> result;
        EXPECT_FALSE(catchExit([&] { result = run.menu().setupMenu(); }));
        EXPECT_EQ(result, MenuResult::Cancelled);
        EXPECT_EQ(run.setups().liveSetup.*c.setting, c.expected);
    }
}

TEST_F(SetupMenuTest, ChangedRomTypeShowsAtOnce) {
    menuScreen("RS\x1B");
    expectField({18, 1, "27040 27020 27010 27512 27256 27128 2764", 6, 5});
    expectField({18, 2, "1x1 1x2 1x4 2x1 2x2 4x1", 4, 3});
    EXPECT_EQ(glyphs(17, 11, 6), "000000");  // chip 0 of 27020 1x2
    EXPECT_EQ(glyphs(17, 12, 6), "03FFFF");
    EXPECT_EQ(glyphs(30, 15, 6), "8-D15 ");
}

TEST_F(SetupMenuTest, RightOnNineShowsStoredSetupZero) {
    setups.block.storedSetups[0] = record(Rom27256, Split1x1, 0x4000);
    setups.block.currentSetup = 9;
    live = record(Rom27010, Split1x2, 0x111111);
    pc.pushKeys("R");
    pc.pushExtendedKey(ScanRight);
    pc.pushKeys("\x1B");
    runMenuKeepingScreen();
    EXPECT_EQ(setups.block.currentSetup, 0);
    EXPECT_TRUE(sameRecord(live, record(Rom27256, Split1x1, 0x4000)));
    EXPECT_TRUE(sameRecord(setups.block.storedSetups[9], record(Rom27512, Split1x2, 0x111111)));
    expectField({14, 21, "0 1 2 3 4 5 6 7 8 9", 0, 1});
    expectField({18, 1, "27040 27020 27010 27512 27256 27128 2764", 24, 5});
    EXPECT_EQ(glyphs(18, 4, 6), "004000");
}

TEST_F(SetupMenuTest, LeftOnZeroShowsStoredSetupNine) {
    setups.block.storedSetups[9] = record(Rom2764, Split4x1, 0xFF8000, FileBinary);
    live = record(Rom27040, Split1x1, 0x000042);
    pc.pushExtendedKey(ScanLeft);
    pc.pushKeys("\r");
    EXPECT_EQ(runMenuKeepingScreen(), MenuResult::Accepted);
    EXPECT_EQ(setups.block.currentSetup, 9);
    EXPECT_TRUE(sameRecord(live, record(Rom2764, Split4x1, 0xFF8000, FileBinary)));
    EXPECT_TRUE(sameRecord(setups.block.storedSetups[0], record(Rom27040, Split1x1, 0x000042)));
    expectField({14, 21, "0 1 2 3 4 5 6 7 8 9", 18, 1});
    EXPECT_EQ(glyphs(18, 4, 6), "FF8000");
}

// Ctrl+Right on setup 3 after an edit: 3 keeps the edit, the number reads 4
// with the edited settings still on screen, and setup 4 is untouched until
// the next change of number stores them there.
TEST_F(SetupMenuTest, CopyForwardKeepsTheSettingsUnderTheNewNumber) {
    const SetupRecord stored4 = record(Rom27128, Split2x2, 0x2000);
    const SetupRecord stored5 = record(Rom27020, Split1x4, 0x5555);
    setups.block.storedSetups[4] = stored4;
    setups.block.storedSetups[5] = stored5;
    setups.block.currentSetup = 3;
    pc.pushKeys("RR");
    pc.pushExtendedKey(ScanCtrlRight);
    pc.pushKeys("\x1B");
    runMenuKeepingScreen();
    const SetupRecord edited = record(Rom27010, Split1x1, 0);
    EXPECT_EQ(setups.block.currentSetup, 4);
    EXPECT_TRUE(sameRecord(live, edited));
    EXPECT_TRUE(sameRecord(setups.block.storedSetups[3], edited));
    EXPECT_TRUE(sameRecord(setups.block.storedSetups[4], stored4));
    expectField({14, 21, "0 1 2 3 4 5 6 7 8 9", 8, 1});
    expectField({18, 1, "27040 27020 27010 27512 27256 27128 2764", 12, 5});

    // A following Right stores them as setup 4 and shows setup 5.
    pc.pushExtendedKey(ScanRight);
    pc.pushKeys("\x1B");
    runMenuKeepingScreen();
    EXPECT_EQ(setups.block.currentSetup, 5);
    EXPECT_TRUE(sameRecord(setups.block.storedSetups[4], edited));
    EXPECT_TRUE(sameRecord(live, stored5));
}

TEST_F(SetupMenuTest, CopyForwardThenEnterLeavesTheStoreToTheCaller) {
    setups.block.currentSetup = 3;
    pc.pushKeys("D");
    pc.pushExtendedKey(ScanCtrlRight);
    pc.pushKeys("\r");
    EXPECT_EQ(runMenuKeepingScreen(), MenuResult::Accepted);
    EXPECT_EQ(setups.block.currentSetup, 4);
    EXPECT_EQ(live.fastDelays, DelaysOn);
    EXPECT_EQ(setups.block.storedSetups[4].fastDelays, DelaysOff);
    setups.storeLiveSetup();  // what the caller's save does first
    EXPECT_EQ(setups.block.storedSetups[4].fastDelays, DelaysOn);
}

TEST_F(SetupMenuTest, CopyBackOnZeroGoesToNine) {
    setups.block.storedSetups[9] = record(Rom27512, Split1x1, 0);
    live.portSetting = PortLpt3;
    pc.pushExtendedKey(ScanCtrlLeft);
    pc.pushKeys("\x1B");
    runMenuKeepingScreen();
    EXPECT_EQ(setups.block.currentSetup, 9);
    EXPECT_EQ(live.portSetting, PortLpt3);
    EXPECT_EQ(setups.block.storedSetups[0].portSetting, PortLpt3);
    EXPECT_EQ(setups.block.storedSetups[9].romType, Rom27512);
}

// A number beyond the ten setups (only a damaged setup file could hold one)
// has no slot to store into; the next change of number lands within them.
TEST_F(SetupMenuTest, NumberOutOfRangeStoresNothingAndWrapsIntoRange) {
    setups.block.currentSetup = 12;
    setups.block.storedSetups[0] = record(Rom27128, Split1x1, 0);
    const SetupBlock before = setups.block;
    pc.pushKeys("R");
    pc.pushExtendedKey(ScanRight);
    pc.pushKeys("\x1B");
    runMenuKeepingScreen();
    EXPECT_EQ(setups.block.currentSetup, 0);
    EXPECT_TRUE(sameRecord(live, record(Rom27128, Split1x1, 0)));
    EXPECT_EQ(std::memcmp(before.storedSetups, setups.block.storedSetups, sizeof before.storedSetups), 0);
}

struct OffsetCase {
    std::string keys;
    uint32_t expected;
};

TEST_F(SetupMenuTest, OffsetEntry) {
    // clang-format off
    const OffsetCase cases[] = {
        {"O123\r", 0x000123},
        {"o123\r", 0x000123},
        {"O123\x1B", 0xABCDEF},
        {"O123O", 0xABCDEF},
        {"O123o", 0xABCDEF},
        {"O\r", 0x000000},
        {"O1234567\r", 0x234567},
        {"OffFFFF\r", 0xFFFFFF},
        {"O12\x08" "3\r", 0x000013},
    };
    // clang-format on
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE("keys \"" + c.keys + "\"");
        sim::SimPc fresh;
        auto run = makeProgram(fresh);
        run.flags().editorActive = true;
        run.setups().liveSetup.setOffset(0xABCDEF);
        fresh.pushKeys(c.keys + "\x1B");
        EXPECT_FALSE(catchExit([&] { run.menu().setupMenu(); }));
        EXPECT_EQ(run.setups().liveSetup.offsetValue(), c.expected);
        // After the redraw the row shows the Offset with blanks where the
        // entry field's markers stood.
        char digits[8];
        std::snprintf(digits, sizeof digits, "%06X", unsigned(c.expected));
        std::string shown;
        for (unsigned column = 17; column < 25; ++column)
            shown += char(fresh.cell(VideoSegmentColour, uint16_t(2 * (4 * 80 + column))) & 0xFF);
        EXPECT_EQ(shown, std::string(" ") + digits + " ");
    }
}

TEST_F(SetupMenuTest, IgnoredKeysChangeNothing) {
    live = record(Rom27256, Split2x2, 0x1234);
    const std::string before = menuScreen();
    const SetupState state = setups;
    pc.pushKeys("0123456789XZ~ ");
    pc.pushExtendedKey(ScanUp);
    pc.pushExtendedKey(ScanDown);
    pc.pushExtendedKey(ScanF1);
    pc.pushKeys("\x1B");
    runMenuKeepingScreen();
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(std::memcmp(&state, &setups, sizeof state), 0);
    EXPECT_EQ(pc.keysWaiting(), 0u);
}

TEST_F(SetupMenuTest, EnterAcceptsAndEscCancelsWithoutStoring) {
    pc.pushKeys("RSF\r");
    EXPECT_EQ(runMenuKeepingScreen(), MenuResult::Accepted);
    EXPECT_TRUE(sameRecord(setups.block.storedSetups[0], SetupRecord{}));
    pc.pushKeys("R\x1B");
    EXPECT_EQ(runMenuKeepingScreen(), MenuResult::Cancelled);
    EXPECT_TRUE(sameRecord(setups.block.storedSetups[0], SetupRecord{}));
    EXPECT_EQ(live.romType, Rom27010);
}

// --- entering and leaving ---

TEST_F(SetupMenuTest, SetsMenuShown) {
    EXPECT_FALSE(program.flags().menuShown);
    pc.pushKeys("\x1B");
    runMenu();
    EXPECT_TRUE(program.flags().menuShown);
}

TEST_F(SetupMenuTest, FromTheCommandLevelTheDosScreenComesBack) {
    for (const char* key : {"\r", "\x1B"}) {
        SCOPED_TRACE(key[0] == '\r' ? "Enter" : "Esc");
        sim::SimPc fresh;
        auto run = makeProgram(fresh);
        for (unsigned i = 0; i < 80 * 25; ++i)
            fresh.setCell(VideoSegmentColour, uint16_t(2 * i), uint16_t(0x1700 + i % 256));
        const std::string dos = screenText(fresh) + attributeMap(fresh);
        fresh.pushKeys(std::string("R") + key);
        EXPECT_FALSE(catchExit([&] { run.menu().setupMenu(); }));
        EXPECT_FALSE(run.console().directVideo());
        EXPECT_EQ(screenText(fresh) + attributeMap(fresh), dos);
        EXPECT_EQ(fresh.cursorStart(), 6);
        EXPECT_EQ(fresh.cursorEnd(), 7);
    }
}

TEST_F(SetupMenuTest, FromTheEditorTheScreenStaysOpen) {
    program.console().openScreen();
    pc.pushKeys("\r");
    EXPECT_EQ(runMenuKeepingScreen(), MenuResult::Accepted);
    EXPECT_TRUE(program.console().directVideo());
    EXPECT_EQ(glyphs(13, 1, 4), "ROM:");
}

}  // namespace
}  // namespace quil::test
