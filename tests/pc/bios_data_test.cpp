// The BIOS data area: the screen size reported for a terminal, the LPT
// table and the video mode.
#include "pc/bios_data.h"

#include "console/console.h"

#include <gtest/gtest.h>

namespace quil::pc {
namespace {

// Cut to the cells the program saves under its window and gives back: a
// larger screen would keep part of the closed window on it.
TEST(BiosDataTest, TheScreenIsTheTerminalCutToTheCellsTheProgramRestores) {
    // clang-format off
    struct Case {
        uint16_t columns, rows;
        uint16_t biosColumns, biosRows;
    } cases[] = {
        {80, 25, 80, 25},   {100, 30, 100, 30}, {132, 60, 132, 60}, {79, 40, 80, 25},
        {200, 24, 80, 25},  {0, 0, 80, 25},     {200, 100, 200, 39}, {1000, 50, 316, 25},
        {80, 400, 80, 99},  {64, 256, 80, 25},  {60, 300, 80, 25},  {128, 236, 128, 61},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        ScreenSize size = biosScreenSize(c.columns, c.rows);
        EXPECT_EQ(size.columns, c.biosColumns);
        EXPECT_EQ(size.rows, c.biosRows);
        EXPECT_LE(size.columns * size.rows, ScreenSaveCells);
    }
}

TEST(BiosDataTest, TheScreenSizeShowsAtItsOffsets) {
    BiosData bios;
    EXPECT_EQ(bios.word(0x4A), 80);
    EXPECT_EQ(bios.byte(0x84), 24);
    EXPECT_EQ(bios.byte(0x49), 3);
    bios.setScreen({132, 60});
    EXPECT_EQ(bios.word(0x4A), 132);
    EXPECT_EQ(bios.byte(0x84), 59);
}

TEST(BiosDataTest, TheLptTableHoldsOneWordPerPort) {
    BiosData bios;
    for (uint16_t offset = 0x08; offset < 0x10; offset += 2) EXPECT_EQ(bios.word(offset), 0);
    bios.setLptBase(1, 0x278);
    bios.setLptBase(3, 0x2BC);
    EXPECT_EQ(bios.word(0x08), 0);
    EXPECT_EQ(bios.word(0x0A), 0x278);
    EXPECT_EQ(bios.word(0x0C), 0);
    EXPECT_EQ(bios.word(0x0E), 0x2BC);
    EXPECT_EQ(bios.byte(0x0A), 0x78);
    EXPECT_EQ(bios.byte(0x0B), 0x02);
}

TEST(BiosDataTest, OffsetsBeyondTheAreaReadZero) {
    BiosData bios;
    EXPECT_EQ(bios.byte(0x100), 0);
    EXPECT_EQ(bios.word(0xFFFF), 0);
}

}  // namespace
}  // namespace quil::pc
