// Opening and closing the full screen: adapter test, colour table choice,
// window position, saving, clearing and restoring the DOS screen.
#include "console_fixture.h"

namespace quil::test {
namespace {

// Opens and closes the full screen on simulated PCs of various sizes, modes and adapters, and
// looks at video memory, the cursor shape and the count of mode sets. Mode, screen size and mono
// flag are set before openScreen, which bases the window position, segment and colours on them.
// Tests of saving first fill memory with a pattern that differs in each saved cell, so a lost or
// misplaced cell shows after closeScreen. Tests that loop over modes or flags build a new PC and
// console each time, so no state carries over.
struct WindowCase {
    const char* screen;
    uint16_t columns;
    // The number of the last row counted from 0, so 24 means 25 rows. With 0 the window is
    // expected where a 25-row screen would have it.
    uint8_t lastRowByte;
    // Half of the spare rows and columns, rounded down. For 132 x 60 that is (60 - 25) / 2 = 17
    // and (132 - 80) / 2 = 26.
    unsigned top, left;
};

// Makes GoogleTest name the screen in its messages instead of dumping the bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.screen; }

class WindowPosition : public ConsoleTest, public ::testing::WithParamInterface<WindowCase> {};

// Writes the four corners through window coordinates and reads them back through absolute ones. On
// 132 x 60 the top left corner is at offset 2 * (17 * 132 + 26) = 4540.
TEST_P(WindowPosition, WindowCornersLandWhereTheScreenCentresThem) {
    const WindowCase& c = GetParam();
    SCOPED_TRACE(c.screen);
    pc.setScreenColumns(c.columns);
    pc.setLastRow(c.lastRowByte);
    console.openScreen();
    console.setColour(0x1E);
    console.putCell('A', 0, 0);
    console.putCell('B', 79, 0);
    console.putCell('C', 0, 24);
    console.putCell('D', 79, 24);
    auto at = [&](unsigned column, unsigned row) {
        return pc.cell(VideoSegmentColour, uint16_t(2 * ((c.top + row) * c.columns + c.left + column)));
    };
    EXPECT_EQ(at(0, 0), 0x1E41);
    EXPECT_EQ(at(79, 0), 0x1E42);
    EXPECT_EQ(at(0, 24), 0x1E43);
    EXPECT_EQ(at(79, 24), 0x1E44);
    EXPECT_EQ(pc.badVideoAccesses(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowPosition,
                         ::testing::Values(WindowCase{"80 x 25", 80, 24, 0, 0}, WindowCase{"80 x 43", 80, 42, 9, 0},
                                           WindowCase{"80 x 50", 80, 49, 12, 0}, WindowCase{"132 x 25", 132, 24, 0, 26},
                                           WindowCase{"132 x 60", 132, 59, 17, 26},
                                           WindowCase{"last-row byte 0", 80, 0, 0, 0},
                                           WindowCase{"132, last-row byte 0", 132, 0, 0, 26}));

TEST_F(ConsoleTest, ScreenSmallerThanTheWindowPutsItAtTheTopLeft) {
    pc.setScreenColumns(80);
    // Only 11 rows, fewer than the window's 25. The spare space would be negative here, and the
    // window must start at row 0 and not at a wrapped unsigned value.
    pc.setLastRow(10);
    console.openScreen();
    console.setColour(0x07);
    console.putCell('X', 0, 0);
    EXPECT_EQ(pc.cell(VideoSegmentColour, 0), 0x0758);
    EXPECT_EQ(pc.badVideoAccesses(), 0u);
}

TEST_F(ConsoleTest, OpeningHidesTheCursorAndEntersFullScreen) {
    EXPECT_FALSE(console.directVideo());
    console.openScreen();
    EXPECT_TRUE(console.directVideo());
    // Bit 5 of the start line is the BIOS way to turn the cursor off.
    EXPECT_EQ(pc.cursorStart(), 0x20);
    EXPECT_EQ(pc.cursorEnd(), 0);
    EXPECT_EQ(pc.modeSets(), 0u);
    EXPECT_EQ(pc.consoleOutput(), "");
}

// The window needs 80 columns, so modes 0 and 1 are replaced by mode 3. Closing does not go back
// to 40 columns: the mode stays 3 and the count of mode sets stays at 1.
TEST_F(ConsoleTest, FortyColumnModesAreSwitchedToEightyColumns) {
    for (uint8_t mode : {0, 1}) {
        SCOPED_TRACE(int(mode));
        sim::SimPc fresh;
        SetupState state{};
        Console screen(fresh, state);
        fresh.setVideoModeDirect(mode);
        fresh.setScreenColumns(40);
        screen.openScreen();
        EXPECT_EQ(fresh.videoMode(), 3);
        EXPECT_EQ(fresh.modeSets(), 1u);
        screen.closeScreen();
        EXPECT_EQ(fresh.videoMode(), 3);
        EXPECT_EQ(fresh.modeSets(), 1u);
    }
}

TEST_F(ConsoleTest, OtherColourModesAreLeftAlone) {
    for (uint8_t mode : {2, 3}) {
        SCOPED_TRACE(int(mode));
        sim::SimPc fresh;
        SetupState state{};
        Console screen(fresh, state);
        fresh.setVideoModeDirect(mode);
        screen.openScreen();
        EXPECT_EQ(fresh.videoMode(), mode);
        EXPECT_EQ(fresh.modeSets(), 0u);
        // Colours and segment are separate choices, so both are checked.
        EXPECT_FALSE(screen.monoColours());
        EXPECT_EQ(screen.videoSegment(), VideoSegmentColour);
    }
}

TEST_F(ConsoleTest, MonoAdapterWritesAtB000WithMonoColoursAndRestoresItsCursor) {
    pc.setVideoModeDirect(7);
    // Gives cell 0 the value 1000, which the check after closing looks for.
    fillVideo(VideoSegmentMono, 7920);
    console.openScreen();
    EXPECT_TRUE(console.monoAdapter());
    EXPECT_TRUE(console.monoColours());
    EXPECT_EQ(console.videoSegment(), VideoSegmentMono);
    EXPECT_EQ(pc.modeSets(), 0u);
    console.printText(QUIL_HOTKEY "M~");
    // M is 4D, and 0F is the mono attribute for the hot key selector.
    EXPECT_EQ(windowCell(0, 0, VideoSegmentMono), 0x0F4D);
    EXPECT_EQ(windowCell(0, 0, VideoSegmentColour), 0);
    console.closeScreen();
    EXPECT_EQ(pc.cursorStart(), 12);
    EXPECT_EQ(pc.cursorEnd(), 13);
    EXPECT_EQ(windowCell(0, 0, VideoSegmentMono), 0x1000);
    // The adapter's state stays as the opening found it.
    EXPECT_TRUE(console.monoColours());
    EXPECT_EQ(console.videoSegment(), VideoSegmentMono);
}

TEST_F(ConsoleTest, MonoFlagOnAColourAdapterTakesMonoColoursAtB800) {
    // The flag changes the colours and the frame characters but not the segment, which depends on
    // the adapter.
    setups.block.monoFlag = 0x01;
    console.openScreen();
    EXPECT_FALSE(console.monoAdapter());
    EXPECT_TRUE(console.monoColours());
    EXPECT_EQ(console.videoSegment(), VideoSegmentColour);
    // An inner width of 2 gives the four cells read below.
    console.drawFrame(0, 0, 2, 1);
    EXPECT_EQ(windowChars(0, 0, 4), "\xDA\xC4\xC4\xBF");
    EXPECT_EQ(windowAttributes(0, 0, 4), std::string(4, '\x07'));
    console.closeScreen();
    EXPECT_EQ(pc.cursorStart(), 6);
    EXPECT_EQ(pc.cursorEnd(), 7);
}

// FE has every bit but bit 0 and still gives the colour table, while 01, 03 and FF give the mono
// one.
TEST_F(ConsoleTest, OnlyBitZeroOfTheMonoFlagCounts) {
    for (uint8_t flag : {0x00, 0x02, 0xFE, 0x01, 0x03, 0xFF}) {
        SCOPED_TRACE(int(flag));
        sim::SimPc fresh;
        SetupState state{};
        state.block.monoFlag = flag;
        Console screen(fresh, state);
        screen.openScreen();
        EXPECT_EQ(screen.monoColours(), (flag & 1) != 0);
        EXPECT_EQ(screen.colour(ColourNormal), (flag & 1) ? 0x07 : 0x78);
    }
}

TEST_F(ConsoleTest, ColourTableStartsAsTheColourVariant) {
    // No screen has been opened yet, so this is the state a console has from its construction.
    EXPECT_FALSE(console.monoColours());
    for (uint8_t slot = 0; slot < ColourTableSize; ++slot) {
        SCOPED_TRACE(int(slot));
        EXPECT_EQ(console.colour(slot), ColourTableColour.slots[slot]);
    }
}

TEST_F(ConsoleTest, OpeningSavesAndClears7920CellsAndClosingRestoresThem) {
    // Fills 80 cells more than the 7920 that are saved, to make the end of the saved area visible.
    fillVideo(VideoSegmentColour, 8000);
    console.openScreen();
    EXPECT_EQ(pc.cell(VideoSegmentColour, 0), 0);
    EXPECT_EQ(pc.cell(VideoSegmentColour, 2 * 7919), 0);
    // The first cell past the area must be neither cleared on opening nor, as the change below
    // shows, written on closing.
    EXPECT_EQ(pc.cell(VideoSegmentColour, 2 * 7920), 0x1000 + 7920);
    console.setColour(0x70);
    console.printText("Scribble over the whole window~");
    for (uint8_t row = 0; row < WindowRows; ++row) console.putCell('#', 40, row);
    // Changed after the opening, so a restore that ran one cell too far would put the old pattern
    // back.
    pc.setCell(VideoSegmentColour, 2 * 7920, 0x0101);
    console.closeScreen();
    EXPECT_FALSE(console.directVideo());
    for (unsigned i = 0; i < 7920; ++i) {
        // Stops at the first wrong cell, as a failed restore could otherwise report thousands.
        if (pc.cell(VideoSegmentColour, uint16_t(2 * i)) != 0x1000 + i) {
            ADD_FAILURE() << "cell " << i << " not restored";
            break;
        }
    }
    EXPECT_EQ(pc.cell(VideoSegmentColour, 2 * 7920), 0x0101);
    EXPECT_EQ(pc.consoleOutput(), "");
}

// 132 x 60 is exactly 7920 cells, so this screen fills the whole save area and the window covers
// just its middle.
TEST_F(ConsoleTest, A132ColumnScreenIsSavedAndRestoredWhole) {
    pc.setScreenColumns(132);
    pc.setLastRow(59);
    fillVideo(VideoSegmentColour, 7920);
    console.openScreen();
    console.setColour(0x70);
    for (uint8_t row = 0; row < WindowRows; ++row)
        for (uint8_t column = 0; column < WindowColumns; ++column) console.putCell('.', column, row);
    console.closeScreen();
    unsigned wrong = 0;
    // The comparison adds 1 for each cell that differs from the pattern.
    for (unsigned i = 0; i < 7920; ++i) wrong += pc.cell(VideoSegmentColour, uint16_t(2 * i)) != 0x1000 + i;
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(pc.badVideoAccesses(), 0u);
}

TEST_F(ConsoleTest, SecondOpeningOnlyClearsAndKeepsTheFirstSave) {
    fillVideo(VideoSegmentColour, 7920);
    console.openScreen();
    console.setColour(0x70);
    console.printText("first screen~");
    // Neither the BIOS screen size, the mode nor the cursor is looked at again.
    pc.setScreenColumns(132);
    // Mode 1 would cause a switch to mode 3 if the second opening tested the adapter again.
    pc.setVideoModeDirect(1);
    pc.videoSetCursorShape(1, 2);
    console.openScreen();
    EXPECT_TRUE(console.directVideo());
    // Cleared cells are zero bytes and not blanks.
    EXPECT_EQ(windowChars(0, 0, 12), std::string(12, '\0'));
    EXPECT_EQ(pc.modeSets(), 0u);
    // The visible shape set above stays, so the second opening does not hide the cursor again.
    EXPECT_EQ(pc.cursorStart(), 1);
    console.putCell('Z', 0, 1);
    EXPECT_EQ(windowCell(0, 1), 0x705A);  // still 80 cells a row
    console.closeScreen();
    // The pattern comes back and not the text of the first screen, so the second opening did not
    // save over the first.
    EXPECT_EQ(pc.cell(VideoSegmentColour, 0), 0x1000);
    EXPECT_EQ(pc.cell(VideoSegmentColour, 2 * 80), 0x1000 + 80);
}

TEST_F(ConsoleTest, ClosingInLineModeLeavesTheDosScreenAlone) {
    // If closing copied back a save that was never made, this pattern would be lost.
    fillVideo(VideoSegmentColour, 100);
    console.closeScreen();
    EXPECT_EQ(pc.cell(VideoSegmentColour, 0), 0x1000);
    EXPECT_FALSE(console.directVideo());
}

TEST_F(ConsoleTest, ReopeningAfterCloseSavesTheScreenAgain) {
    console.openScreen();
    console.closeScreen();
    // The first opening saved an empty screen. Finding the pattern after the second close proves
    // that a new save replaced it.
    fillVideo(VideoSegmentColour, 7920);
    console.openScreen();
    console.closeScreen();
    EXPECT_EQ(pc.cell(VideoSegmentColour, 2 * 1234), 0x1000 + 1234);
}

}  // namespace
}  // namespace quil::test
