// The pictures drawn cell by cell: glyphs and attributes of both variants.
#include "diagram_fixture.h"
#include "setup/pictures.h"

namespace quil::test {
namespace {

using PicturesTest = DiagramTest;

// Each expected row pairs glyphs with one hex attribute per cell. The row width comes from the
// attributes, because the block glyphs take several bytes each: ten attributes make 29 characters,
// and (29 + 1) / 3 = 10. The labels are part of the picture, so a 27040 in a 1x1 split yields 32
// pins, 512KB and a last address of 07FFFF.
TEST_F(PicturesTest, ChipColourVariant) {
    openFor(Rom27040, Split1x1);
    diagram.drawPicture(ChipPicture, 15, 8, 0);
    // clang-format off
    expectRows(15, 8, {
        {" ▄▄▄▄▄▄▄▄ ", same(0x70, 10)},
        {" • 32pin  ", "78 0C 07 07 07 07 07 07 07 78"},
        {" ▐██████▌ ", same(0x78, 10)},
        {"▐■000000-▌", "73 30 3B 3B 3B 3B 3B 3B 3B 73"},
        {"▐ 07FFFF ▌", "73 3B 3B 3B 3B 3B 3B 3B 3B 73"},
        {"▐▄▄▄▄▄▄▄▄▌", "73 30 30 30 30 30 30 30 30 73"},
        {"▐• 512KB ▌", "73 0C 07 07 07 07 07 07 07 73"},
        {"▐ D0-D7  ▌", "73 3B 3B 3B 3B 3B 3B 3B 3B 73"},
        {"▐▄▄▄  ▄▄▄▌", "73 30 30 30 30 30 30 30 30 73"},
        {"▐█▼█  █▲█▌", "73 30 07 30 30 30 30 07 30 73"},
    });
    // clang-format on
    EXPECT_EQ(glyphs(14, 8, 1), "x");
    // The x fill just outside the picture must survive, which shows that no row runs past its ten
    // columns.
    EXPECT_EQ(glyphs(25, 17, 1), "x");
}

// Row two draws nine cells, so its tenth keeps the fill: glyph x with attribute 11.
TEST_F(PicturesTest, ChipMonoVariantLeavesTheLastCellOfRowTwo) {
    openFor(Rom27040, Split1x1, 0, true);
    // Stops here if the mono flag did not reach the console, since the rows below would then be
    // compared with the wrong variant.
    ASSERT_TRUE(program.console().monoColours());
    diagram.drawPicture(ChipPicture, 15, 8, 0);
    // clang-format off
    expectRows(15, 8, {
        {" ▄▄▄▄▄▄▄▄ ", same(0x07, 10)},
        {"█• 32pin █", same(0x70, 10)},
        {" ││││││││x", same(0x07, 9) + " 11"},
        {"▌■000000-▐", same(0x70, 10)},
        {"▌ 07FFFF ▐", same(0x70, 10)},
        {"▌▄▄▄▄▄▄▄▄▐", same(0x70, 10)},
        {"▌• 512KB ▐", "70 07 07 07 07 07 07 07 07 70"},
        {"▌ D0-D7  ▐", same(0x70, 10)},
        {"▌▄▄▄  ▄▄▄▐", same(0x70, 10)},
        {"▐ ▼ ██ ▲ ▌", same(0x07, 10)},
    });
    // clang-format on
}

// One attribute string serves both colour rows, as top and bottom differ only in their glyphs. The
// mono rows need none, being 70 throughout.
struct SelectCase {
    uint8_t romType;
    std::string colourTop, colourBottom, colourAttributes;
    std::string monoTop, monoBottom;
};

// clang-format off
const SelectCase SelectCases[] = {
    {Rom27040, "▐▀▌•▐▀▌•▐", "▐▄▌•▐▄▌•▐", "74 74 04 07 04 74 04 07 07", "▌▄ • ▄ •▐", "▌▀ • ▀ •▐"},
    {Rom27020, "▐▀▌•▐▀▌•▐", "▐▄▌•▐▄▌•▐", "74 74 04 07 04 74 04 07 07", "▌▄ • ▄ •▐", "▌▀ • ▀ •▐"},
    {Rom27010, "▐▀▌•▐▀▌•▐", "▐▄▌•▐▄▌•▐", "74 74 04 07 04 74 04 07 07", "▌▄ • ▄ •▐", "▌▀ • ▀ •▐"},
    {Rom27512, "▐▀▌• •▐▀▌", "▐▄▌• •▐▄▌", "74 74 04 07 07 07 04 74 74", "▌▄ • • ▄▐", "▌▀ • • ▀▐"},
    {Rom27256, "▌•▐▀▌•▐▀▌", "▌•▐▄▌•▐▄▌", "07 07 04 74 04 07 04 74 74", "▌• ▄ • ▄▐", "▌• ▀ • ▀▐"},
    {Rom27128, "▌•▐▀▌•▐▀▌", "▌•▐▄▌•▐▄▌", "07 07 04 74 04 07 04 74 74", "▌• ▄ • ▄▐", "▌• ▀ • ▀▐"},
    {Rom2764, "▌•▐▀▌•▐▀▌", "▌•▐▄▌•▐▄▌", "07 07 04 74 04 07 04 74 74", "▌• ▄ • ▄▐", "▌• ▀ • ▀▐"},
};
// clang-format on

TEST_F(PicturesTest, SelectVariantByRomType) {
    // The picture follows the ROM type in three groups: 27040 to 27010 share one, 27512 has its
    // own, and 27256 to 2764 share the third.
    for (const SelectCase& c : SelectCases) {
        SCOPED_TRACE("RomType " + std::to_string(c.romType));
        openFor(c.romType, Split1x1);
        diagram.drawPicture(selectPictureFor(c.romType), 4, 11, 0);
        expectRows(4, 11, {{c.colourTop, c.colourAttributes}, {c.colourBottom, c.colourAttributes}});
        // The picture is nine cells wide, from column 4 to 12. Column 13 must stay free because
        // the first arrow is drawn there.
        EXPECT_EQ(glyphs(13, 11, 1), "x");
    }
}

TEST_F(PicturesTest, SelectMonoVariantByRomType) {
    for (const SelectCase& c : SelectCases) {
        SCOPED_TRACE("RomType " + std::to_string(c.romType));
        // The screen is refilled for every type, so cells left by the previous picture cannot
        // satisfy the check.
        openFor(c.romType, Split1x1, 0, true);
        diagram.drawPicture(selectPictureFor(c.romType), 4, 11, 0);
        expectRows(4, 11, {{c.monoTop, same(0x70, 9)}, {c.monoBottom, same(0x70, 9)}});
    }
}

TEST_F(PicturesTest, ArrowColourVariant) {
    openFor(Rom27040, Split1x1);
    diagram.drawPicture(ArrowPicture, 13, 11, 0);
    // The third cell is not part of the arrow. Including it with its fill attribute 11 proves that
    // just two cells are drawn.
    expectRows(13, 11, {{"═►x", "74 74 11"}});
}

TEST_F(PicturesTest, ArrowMonoVariant) {
    openFor(Rom27040, Split1x1, 0, true);
    diagram.drawPicture(ArrowPicture, 13, 11, 0);
    // The glyphs match the colour variant; only the attribute changes, from 74 to 07.
    expectRows(13, 11, {{"═►x", "07 07 11"}});
}

TEST_F(PicturesTest, PortColourVariant) {
    openFor(Rom27040, Split1x1);
    // Position 64, 8 is where the full diagram shows the port.
    diagram.drawPicture(PortPicture, 64, 8, 0);
    // clang-format off
    expectRows(64, 8, {
        {" ▄▄▄▄▄▄▄▄ ", same(0x78, 10)},
        {" parallel ", same(0x07, 10)},
        {"▐  port  ▌", "78 07 07 07 07 07 07 07 07 78"},
        {"▐        ▌", "78 78 07 07 07 07 07 07 78 78"},
    });
    // clang-format on
}

// The cells left out on the right keep the fill, so the expected rows end in one x and then two,
// each with attribute 11.
TEST_F(PicturesTest, PortMonoVariantDrawsNineAndEightCellsInItsLastRows) {
    openFor(Rom27040, Split1x1, 0, true);
    diagram.drawPicture(PortPicture, 64, 8, 0);
    // clang-format off
    expectRows(64, 8, {
        {" ┌──────┐ ", same(0x07, 10)},
        {" parallel ", same(0x70, 10)},
        {"█  port  x", same(0x70, 9) + " 11"},
        {"██      xx", same(0x70, 8) + " 11 11"},
    });
    // clang-format on
}

TEST_F(PicturesTest, DrawingLeavesCursorAfterLastCharacterAndTheLastColour) {
    openFor(Rom27040, Split1x1);
    diagram.drawPicture(ChipPicture, 15, 8, 0);
    // The chip starts at column 15 and is ten cells wide, so the cursor ends at column 25. Ten
    // rows from row 8 make 17 the last one.
    EXPECT_EQ(program.console().cursorColumn(), 25);
    EXPECT_EQ(program.console().cursorRow(), 17);
    // 0x73 is the attribute of the last cell drawn, the right edge of the bottom row. Drawing does
    // not restore the earlier colour, so code that prints afterwards must set its own.
    EXPECT_EQ(program.console().currentColour(), 0x73);
}

}  // namespace
}  // namespace quil::test
