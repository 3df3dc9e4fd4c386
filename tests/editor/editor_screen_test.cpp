// The editor screen: the help panel, the dump rows with their addresses in
// file terms, the two panes and their colours, the cursor address field.
#include "editor_fixture.h"

#include "base/maker.h"

namespace quil::test {
namespace {

// An 8 KB image whose first bytes show the special glyphs.
void openImageWithSpecialBytes(EditorRig& rig, uint8_t fileType, uint32_t offset) {
    rig.useSetup(makeSetup(Rom2764, Split1x1, fileType, offset));
    std::vector<uint8_t> bytes = patternImage(rig.imageSize());
    const uint8_t special[] = {0x00, 0xFF, 0x07, 0x0D, 0x0A, 0x41, 0x7E, 0x60, 0xF9, 0x10};
    std::copy(std::begin(special), std::end(special), bytes.begin());
    rig.openImage(bytes);
}

// The two digits of byte k of a dump row, and its character cell.
unsigned digitColumn(unsigned k) { return 12 + 3 * k; }
unsigned characterColumn(unsigned k) { return 61 + k; }

class EditorScreenTest : public EditorTest {
protected:
    void openImageWithSpecialBytes(uint8_t fileType, uint32_t offset) {
        quil::test::openImageWithSpecialBytes(*this, fileType, offset);
    }
};

TEST_F(EditorScreenTest, GoldenFreshStartIntel) {
    openImageWithSpecialBytes(FileIntel, 0);
    editUntilKeysRunOut();
    expectGolden(screen(), "tests/editor/golden/editor_default.txt");
}

// Intel numbers the rows from the Offset on, hex text by image address.
TEST_F(EditorScreenTest, GoldenIntelWithOffset) {
    openImageWithSpecialBytes(FileIntel, 0x10000);
    editUntilKeysRunOut();
    expectGolden(screen(), "tests/editor/golden/editor_intel_010000.txt");
}

TEST_F(EditorScreenTest, GoldenHexWithOffset) {
    openImageWithSpecialBytes(FileHex, 0x10000);
    editUntilKeysRunOut();
    expectGolden(screen(), "tests/editor/golden/editor_hex_010000.txt");
}

TEST_F(EditorScreenTest, RowAddressesAndCursorFieldInFileTerms) {
    struct Case {
        uint8_t fileType;
        uint32_t offset;
        std::string row0, row15;
    };
    // clang-format off
    const Case cases[] = {
        {FileIntel, 0, "000000", "0000F0"},
        {FileIntel, 0x10000, "010000", "0100F0"},
        {FileMotorola, 0xFFFF80, "FFFF80", "000070"},  // the sum wraps at 24 bits
        {FileHex, 0x10000, "000000", "0000F0"},
        {FileBinary, 0x10000, "000000", "0000F0"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("file type " + std::to_string(c.fileType) + " offset " + hex6(c.offset));
        EditorRig rig;
        quil::test::openImageWithSpecialBytes(rig, c.fileType, c.offset);
        rig.editUntilKeysRunOut();
        EXPECT_EQ(rig.rowAddress(0), c.row0);
        EXPECT_EQ(rig.rowAddress(15), c.row15);
        EXPECT_EQ(rig.cursorField(), c.row0);
        EXPECT_EQ(rig.characters(9, 0, 2), "- ");
    }
}

TEST_F(EditorScreenTest, BothPanesShowEveryByteOfThePage) {
    openImageWithSpecialBytes(FileBinary, 0);
    editUntilKeysRunOut();
    for (unsigned row = 0; row < 16; ++row) {
        for (unsigned k = 0; k < 16; ++k) {
            const uint8_t value = image[row * 16 + k];
            SCOPED_TRACE("row " + std::to_string(row) + " byte " + std::to_string(k));
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02X", value);
            EXPECT_EQ(characters(digitColumn(k), row, 2), digits);
            const uint8_t glyph = (value == 0x00 || value == 0xFF) ? 0xF9 : value;
            EXPECT_EQ(uint8_t(cell(characterColumn(k), row)), glyph);
        }
    }
}

TEST_F(EditorScreenTest, DotForZeroAndFFAndControlCodesAsGlyphs) {
    openImageWithSpecialBytes(FileBinary, 0);
    editUntilKeysRunOut();
    EXPECT_EQ(characters(61, 0, 10), "\xF9\xF9\x07\x0D\x0A\x41\x7E\x60\xF9\x10");
}

// Columns that the dump never writes keep the blank of the cleared screen.
TEST_F(EditorScreenTest, UnwrittenCellsStayCleared) {
    openImageWithSpecialBytes(FileBinary, 0);
    editUntilKeysRunOut();
    for (unsigned row = 0; row < 16; ++row) {
        for (unsigned column : {0u, 1u, 2u, 60u, 77u, 78u, 79u}) {
            EXPECT_EQ(cell(column, row), 0) << column << "," << row;
        }
    }
    for (unsigned column = 0; column < 80; ++column) EXPECT_EQ(cell(column, 24), 0) << column;
}

TEST_F(EditorScreenTest, CursorByteColoursWithTheBlanksBesideIt) {
    struct Case {
        unsigned right;  // presses of Right from address 0
        unsigned row, k;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{5, 0, 5}, Case{15, 0, 15}, Case{16, 1, 0}}) {
        SCOPED_TRACE("cursor at " + std::to_string(c.right));
        EditorRig rig;
        quil::test::openImageWithSpecialBytes(rig, FileBinary, 0);
        rig.press(ScanRight, c.right);
        rig.editUntilKeysRunOut();
        const unsigned digits = digitColumn(c.k);
        EXPECT_EQ(rig.attribute(digits - 1, c.row), AttrCursor);
        EXPECT_EQ(rig.attribute(digits, c.row), AttrCursor);
        EXPECT_EQ(rig.attribute(digits + 1, c.row), AttrCursor);
        EXPECT_EQ(rig.attribute(digits + 2, c.row), AttrAfterCursor);
        EXPECT_EQ(rig.attribute(characterColumn(c.k), c.row), AttrCursor);
        // Every other cell of the two panes is plain data.
        for (unsigned row = 0; row < 16; ++row) {
            for (unsigned column = 11; column < 77; ++column) {
                const bool cursorCell =
                    row == c.row && ((column >= digits - 1 && column <= digits + 2) || column == characterColumn(c.k));
                if (column == 60 || cursorCell) continue;
                EXPECT_EQ(rig.attribute(column, row), AttrData) << column << "," << row;
            }
        }
    }
}

// C on 0x03, Right four times, C: the block 0x03 to 0x07 is marked, the
// cursor on 0x07; its digits and characters are bright, the blanks not.
TEST_F(EditorScreenTest, MarkedBytesAreBrightExceptTheCursorByte) {
    openImageWithSpecialBytes(FileBinary, 0);
    press(ScanRight, 3);
    type("c");
    press(ScanRight, 4);
    type("c");
    press(ScanLeft);  // cursor on 0x06, inside the block
    editUntilKeysRunOut();
    EXPECT_EQ(state().markStart, 0x03u);
    EXPECT_EQ(state().markEnd, 0x07u);
    for (unsigned k = 0; k < 16; ++k) {
        SCOPED_TRACE("byte " + std::to_string(k));
        const uint8_t expected = k == 6 ? AttrCursor : (k >= 3 && k <= 7) ? AttrMarked : AttrData;
        EXPECT_EQ(attribute(digitColumn(k), 0), expected);
        EXPECT_EQ(attribute(digitColumn(k) + 1, 0), expected);
        EXPECT_EQ(attribute(characterColumn(k), 0), expected);
    }
    EXPECT_EQ(attribute(digitColumn(3) - 1, 0), AttrData);
    EXPECT_EQ(attribute(digitColumn(7) + 2, 0), AttrData);
    EXPECT_EQ(attribute(30, 20), AttrBlink);  // the Copy marker
    EXPECT_EQ(uint8_t(cell(30, 20)), 0x10);
}

TEST_F(EditorScreenTest, TitleFitsInsideThePanel) {
    openImageWithSpecialBytes(FileBinary, 0);
    editUntilKeysRunOut();
    const std::string title = std::string("Quillon v1.9 Editor") + "    " + MakerNotice + "     " + MakerTelephone;
    EXPECT_EQ(characters(10, 22, unsigned(title.size())), title);
    for (unsigned i = 0; i < title.size(); ++i) EXPECT_EQ(attribute(10 + i, 22), AttrTitle);
    EXPECT_LE(10 + title.size(), 72u);
    EXPECT_EQ(uint8_t(cell(72, 22)), 0xDB);  // the frame's right side
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

// With the mono flag the dump takes the mono attributes: normal data,
// reverse video for the cursor, intense for marked bytes; the panel's frame
// is drawn in single lines.
TEST_F(EditorScreenTest, MonochromeColoursAndFrame) {
    program.setups().block.monoFlag = 1;
    openImageWithSpecialBytes(FileBinary, 0);
    type("c");
    press(ScanRight, 2);
    type("c");
    press(ScanLeft);
    editUntilKeysRunOut();
    EXPECT_EQ(attribute(digitColumn(0), 0), 0x0F);  // marked
    EXPECT_EQ(attribute(digitColumn(1), 0), 0x70);  // the cursor
    EXPECT_EQ(attribute(digitColumn(1) - 1, 0), 0x70);
    EXPECT_EQ(attribute(digitColumn(1) + 2, 0), 0x70);  // reverse video has no intensity bit to clear
    EXPECT_EQ(attribute(digitColumn(3), 0), 0x07);
    EXPECT_EQ(attribute(3, 0), 0x07);
    EXPECT_EQ(glyphs(7, 16, 2), "┌─");
    EXPECT_EQ(glyphs(71, 23, 2), "─┘");
    EXPECT_EQ(glyphs(7, 21, 1), "├");
    EXPECT_EQ(glyphs(72, 21, 1), "┤");
}

}  // namespace
}  // namespace quil::test
