// Characters, encoded texts and placed texts in line mode and on the full
// screen.
#include "console_fixture.h"

namespace quil::test {
namespace {

// Prints the same kinds of text in both modes and compares where they end up. In line mode each
// character goes to DOS and the console's own cursor stays put; on the open screen each becomes a
// cell in the current colour and moves the cursor on. In encoded texts a tilde ends the text, a
// backquote gives CR and LF, and bytes F8 to FF select colours. These bytes have no such meaning
// to putChar, and the colour last selected outlives the text.
TEST_F(ConsoleTest, LineModeSendsEachCharacterToDos) {
    console.setCursor(5, 5);
    // The literal is split before the A because the escape would otherwise swallow it and become
    // the single character 7A.
    console.printText(
        "Saving setup file...`\x09\x07"
        "A~not shown");
    EXPECT_EQ(pc.consoleOutput(),
              "Saving setup file...\r\n\x09\x07"
              "A");
    EXPECT_EQ(console.cursorColumn(), 5);
    EXPECT_EQ(console.cursorRow(), 5);
    EXPECT_EQ(pc.cell(VideoSegmentColour, 0), 0);
}

TEST_F(ConsoleTest, PutCharInLineModeSendsAnyByte) {
    for (uint8_t c : {0x7E, 0x60, 0xF8, 0xFF, 0x00}) console.putChar(c);
    // The explicit length keeps the final zero byte in the comparison.
    EXPECT_EQ(pc.consoleOutput(), std::string("\x7E\x60\xF8\xFF\x00", 5));
}

TEST_F(ConsoleTest, SelectorsInLineModeSetTheColourAndPrintNothing) {
    // Three selectors in one text: the last one decides the colour checked below, and none of them
    // reaches DOS.
    console.printText(QUIL_HOTKEY "R" QUIL_NORMAL "OM:" QUIL_CHOSEN "~");
    EXPECT_EQ(pc.consoleOutput(), "ROM:");
    EXPECT_EQ(console.currentColour(), 0x3F);
}

struct SelectorCase {
    uint8_t selector;
    uint8_t colour, mono;
};

TEST_F(ConsoleTest, EachSelectorPicksItsSlotInBothVariants) {
    // The eight selectors F8 to FF, each with its attribute in the colour and the mono table.
    const SelectorCase cases[] = {
        {0xF8, 0x78, 0x07}, {0xF9, 0x7F, 0x0F}, {0xFA, 0x3F, 0x70}, {0xFB, 0xFF, 0x8F},
        {0xFC, 0x03, 0x07}, {0xFD, 0x4F, 0x70}, {0xFE, 0x7B, 0x07}, {0xFF, 0x70, 0x07},
    };
    sim::SimPc monoPc;
    SetupState monoState{};
    monoState.block.monoFlag = 1;
    Console mono(monoPc, monoState);
    // The mono table is in force once the screen is open. The colour console stays in line mode,
    // where selectors work as well.
    mono.openScreen();
    for (const SelectorCase& c : cases) {
        SCOPED_TRACE(int(c.selector));
        // A complete text of one selector and the end mark; the zero only closes the C string.
        const char text[] = {char(c.selector), '~', 0};
        console.printText(text);
        mono.printText(text);
        EXPECT_EQ(console.currentColour(), c.colour);
        EXPECT_EQ(mono.currentColour(), c.mono);
    }
}

TEST_F(ConsoleTest, FullScreenWritesCellsAndAdvancesTheCursor) {
    console.openScreen();
    console.setCursor(3, 2);
    console.setColour(0x1F);
    console.printText("Hi" QUIL_DATA "!~");
    EXPECT_EQ(windowCell(3, 2), 0x1F48);
    EXPECT_EQ(windowCell(4, 2), 0x1F69);
    // The selector takes effect in mid-text: the exclamation mark, 21, has the data colour 03, and
    // the two letters before it keep 1F.
    EXPECT_EQ(windowCell(5, 2), 0x0321);
    EXPECT_EQ(console.cursorColumn(), 6);
    EXPECT_EQ(console.cursorRow(), 2);
    EXPECT_EQ(pc.consoleOutput(), "");
}

TEST_F(ConsoleTest, SelectorStaysInForceAfterTheTextEnds) {
    console.openScreen();
    console.printText(QUIL_CURSOR "~");
    console.putChar('x');
    EXPECT_EQ(windowCell(0, 0), 0x4F78);
    EXPECT_EQ(console.currentColour(), 0x4F);
}

TEST_F(ConsoleTest, NewLineCodeDrawsTwoGlyphsOnTheFullScreen) {
    console.openScreen();
    console.setCursor(10, 4);
    console.setColour(0x07);
    console.printText("A`B~");
    // The backquote does not start a new row here. CR and LF take one cell each, so four cells are
    // used and the cursor moves from column 10 to 14, with row 5 untouched.
    EXPECT_EQ(windowChars(10, 4, 4),
              "A\x0D\x0A"
              "B");
    EXPECT_EQ(windowCell(10, 5), 0);
    EXPECT_EQ(console.cursorColumn(), 14);
}

TEST_F(ConsoleTest, ControlCharactersAreGlyphsOnTheFullScreen) {
    console.openScreen();
    console.setColour(0x07);
    // The list ends with a zero and a tilde to show that neither stops putChar nor is skipped.
    for (uint8_t c : {0x07, 0x08, 0x09, 0x0D, 0x0A, 0x00, 0x7E}) console.putChar(c);
    EXPECT_EQ(windowChars(0, 0, 7), std::string("\x07\x08\x09\x0D\x0A\x00\x7E", 7));
    EXPECT_EQ(console.cursorColumn(), 7);
    EXPECT_EQ(pc.consoleOutput(), "");
}

TEST_F(ConsoleTest, PutCharWrapsAtColumn79AndAfterTheLastRowWithoutScrolling) {
    console.openScreen();
    console.setColour(0x07);
    console.setCursor(79, 3);
    console.putChar('a');
    EXPECT_EQ(windowCell(79, 3), 0x0761);
    EXPECT_EQ(console.cursorColumn(), 0);
    EXPECT_EQ(console.cursorRow(), 4);

    console.setCursor(0, 0);
    // A mark in the first cell: scrolling after the last row would move it away.
    console.putChar('t');
    console.setCursor(79, 24);
    console.putChar('z');
    EXPECT_EQ(windowCell(79, 24), 0x077A);
    EXPECT_EQ(console.cursorColumn(), 0);
    EXPECT_EQ(console.cursorRow(), 0);
    EXPECT_EQ(windowCell(0, 0), 0x0774);  // nothing scrolled
    // After the wrap, output goes on over the old contents of the first row.
    console.putChar('n');
    EXPECT_EQ(windowCell(0, 0), 0x076E);
}

TEST_F(ConsoleTest, PutCellLeavesTheCursorAndIgnoresCellsOutsideTheWindow) {
    console.openScreen();
    console.setCursor(7, 8);
    console.setColour(0x2A);
    console.putCell('q', 50, 20);
    EXPECT_EQ(windowCell(50, 20), 0x2A71);
    EXPECT_EQ(console.cursorColumn(), 7);
    EXPECT_EQ(console.cursorRow(), 8);
    console.putCell('!', 80, 0);
    console.putCell('!', 0, 25);
    console.putCell('!', 255, 255);
    // Without a bounds check, column 80 of row 0 would land here, at the start of row 1.
    EXPECT_EQ(windowCell(0, 1), 0);
    // Row 25 would begin at cell 25 * 80 = 2000, right behind the window.
    EXPECT_EQ(pc.cell(VideoSegmentColour, 2 * 2000), 0);
    EXPECT_EQ(pc.badVideoAccesses(), 0u);
}

// Each entry is a column byte, a row byte and a text up to its tilde. A tilde where a column is
// expected ends the list, so the entry with "never" is not printed. Position bytes may be zero, so
// a zero byte does not end the list.
TEST_F(ConsoleTest, PrintPlacedPutsEachTextAtItsPosition) {
    console.openScreen();
    console.setColour(0x70);
    // clang-format off
    console.printPlaced("\x02\x01" "ROM" QUIL_HOTKEY ":~"
                        "\x4E\x18" "end~"
                        "\x00\x03" "~"
                        "~"
                        "\x05\x05" "never~~");
    // clang-format on
    EXPECT_EQ(windowChars(2, 1, 4), "ROM:");
    // The selector inside the first text applies from the colon on.
    EXPECT_EQ(windowAttributes(2, 1, 4), "\x70\x70\x70\x7F");
    // A text may run past column 79: it continues at the start of the next row.
    EXPECT_EQ(windowChars(78, 24, 2), "en");
    // The text starts at column 78 of the last row, so its third letter wraps to the top left
    // cell. It has 7F because the colour of the first text carries over to later entries.
    EXPECT_EQ(windowCell(0, 0), 0x7F64);
    EXPECT_EQ(windowCell(5, 5), 0);
    // The empty entry at (0, 3) only moved the cursor.
    EXPECT_EQ(console.cursorColumn(), 0);
    EXPECT_EQ(console.cursorRow(), 3);
    EXPECT_EQ(console.currentColour(), 0x7F);
}

TEST_F(ConsoleTest, PrintPlacedInLineModePrintsTheTextsOnly) {
    console.printPlaced(
        "\x01\x02"
        "one`~"
        "\x03\x04"
        "two~~");
    // The position bytes are not sent to DOS, but they still set the cursor. It stays at the last
    // entry's position, as line mode output does not advance it.
    EXPECT_EQ(pc.consoleOutput(), "one\r\ntwo");
    EXPECT_EQ(console.cursorColumn(), 3);
    EXPECT_EQ(console.cursorRow(), 4);
}

}  // namespace
}  // namespace quil::test
