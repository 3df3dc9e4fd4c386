// The error printer and the bell.
#include "console_fixture.h"

namespace quil::test {
namespace {

// Compares error messages as DOS receives them in line mode and as window cells once the screen is
// open. The bell byte goes to DOS either way, while the rest of the message follows the mode.
TEST_F(ConsoleTest, ErrorWithNewLineFirst) {
    console.printError(true, "Incorrect Motorola S format`~");
    EXPECT_EQ(pc.consoleOutput(), "\r\nERROR!!!  \x07Incorrect Motorola S format\r\n");
}

TEST_F(ConsoleTest, ErrorWithoutNewLineFirst) {
    // The heading's own backquote gives the line break, so false keeps the error on its line.
    console.printText("`FILE READ ~");
    console.printError(false, "File not found`~");
    EXPECT_EQ(pc.consoleOutput(), "\r\nFILE READ ERROR!!!  \x07" "File not found\r\n");
}

TEST_F(ConsoleTest, ErrorOnTheFullScreenIsDrawnAndBeepsThroughDos) {
    console.openScreen();
    console.setCursor(0, 5);
    console.currentColour = 0x70;
    console.printError(true, "Disk full`~");
    EXPECT_EQ(pc.consoleOutput(), "\x07");
    // The 23 cells are 2 + 10 + 9 + 2: line break, heading with two spaces, text, line break. The
    // bell takes no cell.
    EXPECT_EQ(windowChars(0, 5, 23), "\x0D\x0A" "ERROR!!!  Disk full\x0D\x0A");
    EXPECT_EQ(windowAttributes(0, 5, 1), "\x70");
    EXPECT_TRUE(console.directVideo());
}

TEST_F(ConsoleTest, BeepIsTheBellThroughDosInBothModes) {
    console.beep();
    console.openScreen();
    console.beep();
    EXPECT_EQ(pc.consoleOutput(), "\x07\x07");
    EXPECT_EQ(windowCell(0, 0), 0);
    EXPECT_EQ(console.cursorColumn, 0);
}

}  // namespace
}  // namespace quil::test
