// Fill and Copy: the block between the marked point and the cursor, copies
// that overlap their source either way, the refusal at the image's end, the
// mark and its highlight, and Esc abandoning the command.
#include "editor_fixture.h"

#include <algorithm>
#include <functional>

namespace quil::test {
namespace {

using Image = std::vector<uint8_t>;

// An empty expectedChange means that the image must come out unchanged, as after Esc or a refused
// copy. The cursor is an address in the image, taken after the last key.
struct BlockCase {
    const char* name;
    std::function<void(EditorRig&)> keys;
    std::function<void(Image&)> expectedChange;  // applied to the old image
    uint32_t cursor;
    bool beeps = false;
};

// Both ends belong to the block, hence the + 1: 0x10 to 0x15 is six bytes.
void fill(Image& image, uint32_t first, uint32_t last, uint8_t value) {
    std::fill(image.begin() + first, image.begin() + last + 1, value);
}

// The old bytes first..last, copied to `to` on.
void copy(Image& image, uint32_t first, uint32_t last, uint32_t to) {
    // The separate source makes the result independent of overlap, as if the whole block were read
    // before the first byte is written. The editor's own copy is held to that result whichever way
    // it steps.
    const Image source(image.begin() + first, image.begin() + last + 1);
    std::copy(source.begin(), source.end(), image.begin() + to);
}

// Each case gets a rig of its own, so no mark, edit or beep carries over to the next. The checks
// after the image comparison hold for every case: whether the command was carried out, refused or
// abandoned, the editor must be back in Browse with nothing marked.
void runBlockCases(const SetupRecord& setup, const std::vector<BlockCase>& cases) {
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorRig rig;
        rig.useSetup(setup);
        rig.openImage();
        c.keys(rig);
        rig.editUntilKeysRunOut();
        Image expected = rig.image;
        if (c.expectedChange) c.expectedChange(expected);
        uint32_t wrong = 0, first = 0;
        for (uint32_t address = 0; address < rig.imageSize(); ++address) {
            // The count goes up only on a mismatch, and the first one also keeps its address. A
            // copy gone wrong thus gives one failure with the lowest wrong address instead of
            // thousands of lines.
            if (rig.byteAt(address) != expected[address] && wrong++ == 0) first = address;
        }
        EXPECT_EQ(wrong, 0u) << "first wrong byte at " << hex6(first);
        EXPECT_EQ(rig.state().cursorAddress, c.cursor);
        EXPECT_EQ(rig.state().editorMode, EditorMode::Browse);
        EXPECT_FALSE(rig.state().marked());
        EXPECT_EQ(rig.pc.consoleOutput(), c.beeps ? "\a" : "");
        // The marker and the highlight are gone.
        for (unsigned row = 17; row <= 20; ++row) EXPECT_EQ(uint8_t(rig.cell(30, row)), ' ') << row;
        for (unsigned row = 0; row < 16; ++row) {
            // Byte k of a row has its hex digits from column 12 + 3 * k and its character at 61 +
            // k, so columns 11 to 76 take in both parts and the gaps between them.
            for (unsigned column = 11; column < 77; ++column) {
                EXPECT_NE(rig.attribute(column, row), AttrMarked) << column << "," << row;
            }
        }
    }
}

// The 8 KB image ends at 0x1FFF, the 16 KB one at 0x3FFF, which leaves room for blocks that
// straddle 0x2000.
const SetupRecord Image8K = makeSetup(Rom2764, Split1x1, FileBinary);
const SetupRecord Image16K = makeSetup(Rom27128, Split1x1, FileBinary);

// The value comes from the lower address, not from where F was pressed: in the backward case F is
// pressed at 0x15, yet the byte at 0x10 fills the block. The cursor stays where Enter or Esc found
// it.
TEST(EditorFill, FillsFromTheStartToTheCursorWithTheLowerEndsByte) {
    // clang-format off
    runBlockCases(Image8K, {
        {"forward", [](EditorRig& r) { r.goTo(0x10); r.type("f"); r.press(ScanRight, 5); r.type("\r"); },
         [](Image& i) { fill(i, 0x10, 0x15, i[0x10]); }, 0x15},
        {"backward", [](EditorRig& r) { r.goTo(0x15); r.type("f"); r.press(ScanLeft, 5); r.type("\r"); },
         [](Image& i) { fill(i, 0x10, 0x15, i[0x10]); }, 0x10},
        {"Enter at once rewrites the starting byte", [](EditorRig& r) { r.goTo(0x10); r.type("F\r"); }, nullptr,
         0x10},
        {"to the cursor after a go-to", [](EditorRig& r) { r.goTo(0x100); r.type("f"); r.goTo(0x1FFF); r.type("\r"); },
         [](Image& i) { fill(i, 0x100, 0x1FFF, i[0x100]); }, 0x1FFF},
        {"C and F are ignored in Fill",
         [](EditorRig& r) { r.goTo(0x10); r.type("f"); r.press(ScanRight, 2); r.type("cf"); r.press(ScanRight); r.type("\r"); },
         [](Image& i) { fill(i, 0x10, 0x13, i[0x10]); }, 0x13},
        {"Esc abandons it", [](EditorRig& r) { r.goTo(0x10); r.type("f"); r.press(ScanRight, 5); r.type("\x1B"); },
         nullptr, 0x15},
    });
    // clang-format on
}

// Starts at the higher end, so the fill value has to come from the other side of 0x2000 than the
// marked point.
TEST(EditorFill, AcrossPagesOfThePageBuffer) {
    // clang-format off
    runBlockCases(Image16K, {
        {"0x1FF0 to 0x2010", [](EditorRig& r) { r.goTo(0x2010); r.type("f"); r.goTo(0x1FF0); r.type("\r"); },
         [](Image& i) { fill(i, 0x1FF0, 0x2010, i[0x1FF0]); }, 0x1FF0},
    });
    // clang-format on
}

// A copy that is carried out leaves the cursor on the last byte written: 16 bytes to 0x200 end at
// 0x20F. It is refused as a whole when that byte would lie past the image: from 0x1FF1 it would be
// 0x2000, one too far, while from 0x1FF0 it is 0x1FFF and fits. A refusal beeps and, like Esc,
// leaves the image and the cursor alone. With only one C pressed the block is a single byte, and a
// third C drops the earlier block, so only the byte at 0x180 is copied.
TEST(EditorCopy, CopiesTheMarkedBlockToTheCursor) {
    // clang-format off
    runBlockCases(Image8K, {
        {"apart", [](EditorRig& r) { r.goTo(0x100); r.type("c"); r.goTo(0x10F); r.type("c"); r.goTo(0x200); r.type("\r"); },
         [](Image& i) { copy(i, 0x100, 0x10F, 0x200); }, 0x20F},
        {"ends marked in reverse order",
         [](EditorRig& r) { r.goTo(0x10F); r.type("C"); r.press(ScanLeft, 15); r.type("C"); r.goTo(0x200); r.type("\r"); },
         [](Image& i) { copy(i, 0x100, 0x10F, 0x200); }, 0x20F},
        {"onto itself shifted up (downward copy)",
         [](EditorRig& r) { r.goTo(0x100); r.type("c"); r.goTo(0x10F); r.type("c"); r.goTo(0x104); r.type("\r"); },
         [](Image& i) { copy(i, 0x100, 0x10F, 0x104); }, 0x113},
        {"onto itself shifted down (upward copy)",
         [](EditorRig& r) { r.goTo(0x104); r.type("c"); r.goTo(0x113); r.type("c"); r.goTo(0x100); r.type("\r"); },
         [](Image& i) { copy(i, 0x104, 0x113, 0x100); }, 0x10F},
        {"onto its own place", [](EditorRig& r) { r.goTo(0x100); r.type("c"); r.goTo(0x10F); r.type("c"); r.goTo(0x100); r.type("\r"); },
         nullptr, 0x10F},
        {"single point", [](EditorRig& r) { r.goTo(0x100); r.type("c"); r.goTo(0x200); r.type("\r"); },
         [](Image& i) { i[0x200] = i[0x100]; }, 0x200},
        {"single point moved by arrows", [](EditorRig& r) { r.goTo(0x100); r.type("c"); r.press(ScanDown); r.type("\r"); },
         [](Image& i) { i[0x110] = i[0x100]; }, 0x110},
        {"a third C marks a new first point",
         [](EditorRig& r) { r.goTo(0x100); r.type("c"); r.goTo(0x10F); r.type("c"); r.goTo(0x180); r.type("c"); r.goTo(0x300); r.type("\r"); },
         [](Image& i) { i[0x300] = i[0x180]; }, 0x300},
        {"16 bytes onto the last 15 are refused",
         [](EditorRig& r) { r.goTo(0x100); r.type("c"); r.goTo(0x10F); r.type("c"); r.goTo(0x1FF1); r.type("\r"); },
         nullptr, 0x1FF1, true},
        {"16 bytes onto the last 16", [](EditorRig& r) { r.goTo(0x100); r.type("c"); r.goTo(0x10F); r.type("c"); r.goTo(0x1FF0); r.type("\r"); },
         [](Image& i) { copy(i, 0x100, 0x10F, 0x1FF0); }, 0x1FFF},
        {"the whole image less one byte up by one",
         [](EditorRig& r) { r.type("c"); r.goTo(0x1FFE); r.type("c"); r.goTo(1); r.type("\r"); },
         [](Image& i) { copy(i, 0, 0x1FFE, 1); }, 0x1FFF},
        {"F and D are ignored in Copy",
         [](EditorRig& r) { r.goTo(0x100); r.type("c"); r.press(ScanRight); r.type("cfd"); r.goTo(0x200); r.type("\r"); },
         [](Image& i) { copy(i, 0x100, 0x101, 0x200); }, 0x201},
        {"Esc abandons it", [](EditorRig& r) { r.goTo(0x100); r.type("c"); r.goTo(0x10F); r.type("c"); r.goTo(0x200); r.type("\x1B"); },
         nullptr, 0x200},
    });
    // clang-format on
}

// The first block straddles 0x2000 and lands on the image's last 16 bytes. The second is 0x2000
// bytes long and moves by only 0x800, so source and target share 0x1800 to 0x2FFF and the order of
// copying matters across the boundary too.
TEST(EditorCopy, AcrossPagesOfThePageBuffer) {
    // clang-format off
    runBlockCases(Image16K, {
        {"0x1FF8..0x2007 onto 0x3FF0",
         [](EditorRig& r) { r.goTo(0x1FF8); r.type("c"); r.goTo(0x2007); r.type("c"); r.goTo(0x3FF0); r.type("\r"); },
         [](Image& i) { copy(i, 0x1FF8, 0x2007, 0x3FF0); }, 0x3FFF},
        {"0x1000..0x2FFF up by 0x800",
         [](EditorRig& r) { r.goTo(0x1000); r.type("c"); r.goTo(0x2FFF); r.type("c"); r.goTo(0x1800); r.type("\r"); },
         [](Image& i) { copy(i, 0x1000, 0x2FFF, 0x1800); }, 0x37FF},
    });
    // clang-format on
}

// The page follows the cursor as the copy steps it forward.
TEST(EditorCopy, PageScrollsWithTheCursor) {
    EditorRig rig;
    rig.openSmallImage();
    rig.goTo(0x100);
    rig.type("c");
    rig.goTo(0x13F);
    rig.type("c");
    rig.goTo(0x2F8);  // row 15 of the page at 0x200
    rig.type("\r");
    rig.editUntilKeysRunOut();
    // The block 0x100 to 0x13F is 0x40 bytes long, so the last one goes to 0x2F8 + 0x3F = 0x337.
    EXPECT_EQ(rig.state().cursorAddress, 0x337u);
    // The cursor's row starts at 0x330, and row 15 lies 0xF0 below the top: 0x330 - 0xF0 = 0x240,
    // four rows on from 0x200.
    EXPECT_EQ(rig.state().pageTop, 0x240u);  // the cursor ends in row 15
    EXPECT_EQ(rig.rowAddress(0), "000240");
}

TEST(EditorCopy, ThirdCShrinksTheHighlightToTheCursorByte) {
    EditorRig rig;
    rig.openSmallImage();
    rig.goTo(0x10);
    rig.type("c");
    rig.press(ScanRight, 4);
    rig.type("c");
    rig.press(ScanRight, 2);
    rig.type("c");
    rig.editUntilKeysRunOut();
    // The first two presses marked 0x10 and 0x14; two steps right lead to 0x16, where the third
    // sets both ends.
    EXPECT_EQ(rig.state().markStart, 0x16u);
    EXPECT_EQ(rig.state().markEnd, 0x16u);
    // Row 1 holds 0x10 to 0x1F. Not even the marked byte shows AttrMarked, because the cursor
    // stands on it and its colour wins.
    for (unsigned column = 11; column < 77; ++column) EXPECT_NE(rig.attribute(column, 1), AttrMarked) << column;
    EXPECT_EQ(rig.attribute(12 + 3 * 6, 1), AttrCursor);
}

// In Fill only the starting byte shows as marked, not the range to the
// cursor.
TEST(EditorFill, OnlyTheStartingByteShowsMarked) {
    EditorRig rig;
    rig.openSmallImage();
    rig.goTo(0x10);
    rig.type("f");
    rig.press(ScanRight, 4);
    rig.editUntilKeysRunOut();
    // 0x10 is the marker's character code here, not the address gone to. runBlockCases() checks
    // this same column for the marker's removal.
    EXPECT_EQ(uint8_t(rig.cell(30, 19)), 0x10);
    EXPECT_EQ(rig.attribute(30, 19), AttrBlink);
    for (unsigned k = 0; k < 16; ++k) {
        // Byte 0 is the starting point 0x10 and byte 4 the cursor at 0x14; bytes 1 to 3 lie in the
        // block to be filled but keep the plain data colour.
        const uint8_t expected = k == 0 ? AttrMarked : k == 4 ? AttrCursor : AttrData;
        EXPECT_EQ(rig.attribute(12 + 3 * k, 1), expected) << k;
        EXPECT_EQ(rig.attribute(61 + k, 1), expected) << k;
    }
}

}  // namespace
}  // namespace quil::test
