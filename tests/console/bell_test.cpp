// The bell.
#include "console_fixture.h"

namespace quil::test {
namespace {

// Beeps once in line mode and once on the open screen, expecting two bell bytes at DOS and an
// untouched window.
TEST_F(ConsoleTest, BeepIsTheBellThroughDosInBothModes) {
    console.beep();
    console.openScreen();
    console.beep();
    EXPECT_EQ(pc.consoleOutput(), "\x07\x07");
    EXPECT_EQ(windowCell(0, 0), 0);
    EXPECT_EQ(console.cursorColumn(), 0);
}

}  // namespace
}  // namespace quil::test
