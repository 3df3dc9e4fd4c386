// The whole wiring diagram: SELECT block, chips, arrows, line and port.
#include "diagram_fixture.h"

namespace quil::test {
namespace {

class DrawDiagramTest : public DiagramTest {
protected:
    // The range and data lines a chip shows, read off its picture.
    struct ChipText {
        std::string first, last, bits;
    };
    ChipText chipText(unsigned chip) const {
        const unsigned column = 15 + 12 * chip;
        return {glyphs(column + 2, 11, 6), glyphs(column + 2, 12, 6), glyphs(column + 3, 15, 6)};
    }
    void expectChips(const std::vector<ChipText>& expected) const {
        for (unsigned chip = 0; chip < expected.size(); ++chip) {
            SCOPED_TRACE("chip " + std::to_string(chip));
            const ChipText shown = chipText(chip);
            EXPECT_EQ(shown.first, expected[chip].first);
            EXPECT_EQ(shown.last, expected[chip].last);
            EXPECT_EQ(shown.bits, expected[chip].bits);
        }
    }
};

TEST_F(DrawDiagramTest, OneChip27040) {
    openFor(Rom27040, Split1x1);
    diagram.drawDiagram();
    EXPECT_EQ(glyphs(4, 11, 9), "▐▀▌•▐▀▌•▐");
    EXPECT_EQ(glyphs(5, 13, 6), "SELECT");
    EXPECT_EQ(attributes(5, 13, 6), same(0x78, 6));
    EXPECT_EQ(glyphs(13, 11, 2), "═►");
    EXPECT_EQ(glyphs(14, 8, 12), "x ▄▄▄▄▄▄▄▄  ");  // chip at columns 15 to 24, blank from 25
    EXPECT_EQ(glyphs(15, 9, 10), " • 32pin  ");
    expectChips({{"000000", "07FFFF", "0-D7  "}});
    EXPECT_EQ(glyphs(17, 14, 4), " 512");
    // The line: under the up arrow (column 22) down to row 19, along it to
    // column 68 and up to the port.
    EXPECT_EQ(glyphs(22, 17, 1), "▲");
    EXPECT_EQ(glyphs(21, 18, 49), "x█" + std::string(45, ' ') + "█x");
    EXPECT_EQ(attributes(22, 18, 47), same(0x78, 47));
    std::string upper;
    for (int i = 0; i < 47; ++i) upper += "▀";
    EXPECT_EQ(glyphs(21, 19, 49), "x" + upper + "x");
    EXPECT_EQ(attributes(22, 19, 47), same(0x78, 47));
    for (unsigned row = 12; row <= 18; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(glyphs(68, row, 1), "█");
        EXPECT_EQ(attributes(68, row, 1), "78");
    }
    EXPECT_EQ(glyphs(68, 11, 1), " ");  // the port's bottom row
    EXPECT_EQ(glyphs(64, 9, 10), " parallel ");
    // Blanks right of the chip up to column 61, and nothing beyond it.
    for (unsigned row = 8; row <= 17; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(glyphs(25, row, 38), std::string(37, ' ') + "x");
        EXPECT_EQ(attributes(25, row, 37), same(0x78, 37));
    }
}

TEST_F(DrawDiagramTest, TwoByTwoRangesAndDataLines) {
    openFor(Rom27040, Split2x2);
    diagram.drawDiagram();
    expectChips({{"000000", "07FFFF", "0-D7  "},
                 {"000000", "07FFFF", "8-D15 "},
                 {"080000", "0FFFFF", "0-D7  "},
                 {"080000", "0FFFFF", "8-D15 "}});
    for (unsigned chip = 0; chip < 4; ++chip) EXPECT_EQ(glyphs(13 + 12 * chip, 11, 2), "═►");
    EXPECT_EQ(glyphs(61, 8, 3), " xx");  // the one column the erase step blanks
}

TEST_F(DrawDiagramTest, ConnectingLineFromChipToChip) {
    openFor(Rom27040, Split1x4);
    diagram.drawDiagram();
    // Row 18: a full block under each up arrow (22, 34, 46, 58) and each
    // following down arrow (29, 41, 53); row 19: eight upper halves and
    // four blanks per chip, then upper halves from 58 to 68.
    std::string row18, row19;
    for (unsigned column = 22; column <= 68; ++column) {
        const bool join = column == 22 || column == 29 || column == 34 || column == 41 || column == 46 ||
                          column == 53 || column == 58 || column == 68;
        row18 += join ? "█" : (column > 58 ? " " : "x");
        const bool upper = column >= 58 || (column - 22) % 12 < 8;
        row19 += upper ? "▀" : " ";
    }
    EXPECT_EQ(glyphs(22, 18, 47), row18);
    EXPECT_EQ(glyphs(22, 19, 47), row19);
    for (unsigned chip = 0; chip < 4; ++chip) {
        EXPECT_EQ(glyphs(17 + 12 * chip, 17, 1), "▼");
        EXPECT_EQ(glyphs(22 + 12 * chip, 17, 1), "▲");
    }
}

TEST_F(DrawDiagramTest, FourBy1With2764BelowTheTopOfTheAddressSpace) {
    openFor(Rom2764, Split4x1, 0xFF8000);
    diagram.drawDiagram();
    expectChips({{"FF8000", "FF9FFF", "0-D7  "},
                 {"FFA000", "FFBFFF", "0-D7  "},
                 {"FFC000", "FFDFFF", "0-D7  "},
                 {"FFE000", "FFFFFF", "0-D7  "}});
    EXPECT_EQ(glyphs(4, 11, 9), "▌•▐▀▌•▐▀▌");
    EXPECT_EQ(glyphs(18, 9, 2), "28");
    EXPECT_EQ(glyphs(17, 14, 4), " ≥32");
}

TEST_F(DrawDiagramTest, RangesWrapPastFFFFFF) {
    openFor(Rom2764, Split4x1, 0xFFB000);
    diagram.drawDiagram();
    expectChips({{"FFB000", "FFCFFF", "0-D7  "},
                 {"FFD000", "FFEFFF", "0-D7  "},
                 {"FFF000", "000FFF", "0-D7  "},
                 {"001000", "002FFF", "0-D7  "}});
}

TEST_F(DrawDiagramTest, FewerChipsLeaveNoTraceOfMore) {
    openFor(Rom27040, Split1x1);
    diagram.drawDiagram();
    const std::string fresh = screen();

    openFor(Rom27040, Split1x4);
    diagram.drawDiagram();
    live.setSplit = Split1x1;
    program.geometry().computeGeometry();
    diagram.drawDiagram();
    EXPECT_EQ(screen(), fresh);
}

TEST_F(DrawDiagramTest, MonoColoursForPicturesLineAndSelectText) {
    openFor(Rom27040, Split1x1, 0, true);
    diagram.drawDiagram();
    EXPECT_EQ(glyphs(4, 11, 9), "▌▄ • ▄ •▐");
    EXPECT_EQ(attributes(5, 13, 6), same(0x07, 6));
    EXPECT_EQ(attributes(22, 18, 47), same(0x07, 47));
    EXPECT_EQ(attributes(22, 19, 47), same(0x07, 47));
    EXPECT_EQ(attributes(68, 12, 1), "07");
    EXPECT_EQ(glyphs(64, 8, 10), " ┌──────┐ ");
    EXPECT_EQ(glyphs(15, 9, 10), "█• 32pin █");
}

}  // namespace
}  // namespace quil::test
