// The simulated PC's video BIOS, text video memory and BIOS data area.
#include <gtest/gtest.h>

#include "sim/sim_pc.h"

namespace quil::sim {
namespace {

// Checks the text video memory, the mode calls and the BIOS data area of a SimPc by storing values
// and reading them back. A cell is a 16-bit word with the character in the low byte and the
// attribute in the high byte, addressed by its byte offset, so 32766 is the last cell of a
// 32768-byte area. Mode sets and setters show up in the BIOS data bytes, which the tests read by
// offset.
TEST(SimVideo, BothAreasHoldCellsApartStartingAtZero) {
    SimPc pc;
    EXPECT_EQ(pc.videoLoad(0xB800, 0), 0u);
    EXPECT_EQ(pc.videoLoad(0xB000, 32766), 0u);
    pc.videoStore(0xB800, 0, 0x1F41);
    pc.videoStore(0xB800, 32766, 0x7042);
    pc.videoStore(0xB000, 0, 0x0743);
    EXPECT_EQ(pc.videoLoad(0xB800, 0), 0x1F41u);
    EXPECT_EQ(pc.videoLoad(0xB800, 32766), 0x7042u);
    EXPECT_EQ(pc.videoLoad(0xB000, 0), 0x0743u);
    EXPECT_EQ(pc.cell(0xB000, 32766), 0u);
    EXPECT_EQ(pc.badVideoAccesses(), 0u);
}

TEST(SimVideo, AccessesOutsideTheAreasAreCountedAndDropped) {
    SimPc pc;
    pc.videoStore(0xB800, 32768, 0x1111);
    pc.videoStore(0xA000, 0, 0x2222);
    // The third access outside an area, after the two stores: it gives 0 and is counted.
    EXPECT_EQ(pc.videoLoad(0xB800, 0xFFFE), 0u);
    EXPECT_EQ(pc.badVideoAccesses(), 3u);
    EXPECT_EQ(pc.cell(0xB800, 0), 0u);
}

TEST(SimVideo, WindowCellsReadAnOffsetWindowRowByRow) {
    SimPc pc;
    const uint16_t columns = 132, offset = 2 * (12 * 132 + 26);
    pc.videoStore(0xB800, offset, 0x0141);                            // top left
    pc.videoStore(0xB800, offset + 2 * 79, 0x0242);                   // top right
    // Rows lie 2 * 132 = 264 bytes apart in memory but 80 entries apart in the result, so this
    // cell comes back at index 80.
    pc.videoStore(0xB800, offset + 2 * columns, 0x0343);              // second row
    pc.videoStore(0xB800, offset + 2 * (24 * columns + 79), 0x0444);  // bottom right
    std::vector<uint16_t> cells = pc.windowCells(0xB800, offset, columns);
    ASSERT_EQ(cells.size(), 80u * 25u);
    EXPECT_EQ(cells[0], 0x0141u);
    EXPECT_EQ(cells[79], 0x0242u);
    EXPECT_EQ(cells[80], 0x0343u);
    EXPECT_EQ(cells[80 * 25 - 1], 0x0444u);
    EXPECT_EQ(cells[1], 0u);
}

TEST(SimVideo, ModeSetsAreCountedAndSetTheScreen) {
    SimPc pc;
    EXPECT_EQ(pc.videoGetMode(), 3);
    // Changes the mode without counting it, so modeSets() is 1 after the videoSetMode below.
    pc.setVideoModeDirect(1);
    EXPECT_EQ(pc.videoGetMode(), 1);
    EXPECT_EQ(pc.biosDataByte(0x49), 1);
    pc.videoStore(0xB800, 10, 0x1E58);
    pc.videoSetMode(3);
    EXPECT_EQ(pc.modeSets(), 1u);
    EXPECT_EQ(pc.videoMode(), 3);
    EXPECT_EQ(pc.biosDataByte(0x49), 3);
    EXPECT_EQ(pc.biosDataWord(0x4A), 80);
    // 0x0720 is a space (0x20) with attribute 0x07, not a zero cell.
    EXPECT_EQ(pc.videoLoad(0xB800, 10), 0x0720u);  // the BIOS clears the screen
    pc.videoStore(0xB800, 10, 0x1E58);
    // 0x81 selects mode 1; the reported mode drops bit 7, and the cell stored just above survives.
    pc.videoSetMode(0x80 | 1);  // bit 7 keeps video memory
    EXPECT_EQ(pc.videoMode(), 1);
    EXPECT_EQ(pc.biosDataWord(0x4A), 40);
    EXPECT_EQ(pc.videoLoad(0xB800, 10), 0x1E58u);
    EXPECT_EQ(pc.modeSets(), 2u);
}

TEST(SimBiosData, DefaultsAndSettings) {
    SimPc pc;
    EXPECT_EQ(pc.biosDataWord(0x4A), 80);
    EXPECT_EQ(pc.biosDataByte(0x84), 24);
    EXPECT_EQ(pc.biosDataWord(0x08), 0x378);
    EXPECT_EQ(pc.biosDataWord(0x0A), 0);
    EXPECT_EQ(pc.biosDataWord(0x0C), 0);
    EXPECT_EQ(pc.biosDataWord(0x0E), 0);
    pc.setScreenColumns(132);
    pc.setLastRow(0);
    pc.setLptBase(0, 0);
    pc.setLptBase(1, 0x278);
    // The bases are words from 0x08 on, so index 3 lies at 0x0E, the last one; index 4 throws.
    pc.setLptBase(3, 0x3BC);
    EXPECT_EQ(pc.biosDataWord(0x4A), 132);
    EXPECT_EQ(pc.biosDataByte(0x4A), 132);
    EXPECT_EQ(pc.biosDataByte(0x84), 0);
    EXPECT_EQ(pc.biosDataWord(0x08), 0);
    EXPECT_EQ(pc.biosDataWord(0x0A), 0x278);
    // Words are stored low byte first: 0x3BC gives 0xBC at 0x0E and 0x03 at 0x0F.
    EXPECT_EQ(pc.biosDataByte(0x0E), 0xBC);
    EXPECT_EQ(pc.biosDataByte(0x0F), 0x03);
    EXPECT_EQ(pc.biosDataByte(0x300), 0);  // beyond the area
    EXPECT_THROW(pc.setLptBase(4, 0x378), std::invalid_argument);
}

}  // namespace
}  // namespace quil::sim
