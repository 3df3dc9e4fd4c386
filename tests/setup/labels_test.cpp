// The labels of the chip picture: pins, size, data lines and address range.
#include "diagram_fixture.h"
#include "setup/chip_layout.h"
#include "setup/labels.h"

namespace quil::test {
namespace {

// Calls the label routines one at a time on an open screen and reads back what they printed. The
// label helper sets a cursor and colour, runs the routine with a context built from the live setup
// and the computed chip size, and checks the cursor advance and the attributes before returning
// the glyphs. Tests must call openFor first, because it fills in the live setup and computes the
// geometry that the context reads. Expected values come from tables by ROM type, set split and
// chip index.
class LabelsTest : public DiagramTest {
protected:
    // Prints one label at (30, 5) and returns the glyphs it left there.
    std::string label(LabelRoutine routine, uint8_t chipIndex, unsigned width) {
        Console& console = program.console();
        console.setCursor(30, 5);
        // 0x3B differs from the 0x11 background of openFor, so a cell the label skipped shows up
        // in the attribute check.
        console.setColour(0x3B);
        routine(LabelContext{console, live, program.geometry().chipSize(), chipIndex});
        // A label that is too short or too long fails here, even if the glyphs within the width
        // look right.
        EXPECT_EQ(console.cursorColumn(), 30 + width) << "the label leaves the cursor after it";
        EXPECT_EQ(attributes(30, 5, width), same(0x3B, width)) << "in the colour in force";
        return glyphs(30, 5, width);
    }
};

struct RomLabels {
    uint8_t romType;
    const char* pins;
    const char* size;
};

TEST_F(LabelsTest, PinsAndSizeByRomType) {
    // clang-format off
    const RomLabels cases[] = {
        {Rom27040, "32", " 512"}, {Rom27020, "32", " 512"}, {Rom27010, "32", "≥128"},
        {Rom27512, "28", "≥128"}, {Rom27256, "28", " ≥32"}, {Rom27128, "28", " ≥32"},
        {Rom2764, "28", " ≥32"},
    };
    // clang-format on
    for (const RomLabels& c : cases) {
        SCOPED_TRACE("RomType " + std::to_string(c.romType));
        // Opening again for each type refills the window, so no label of the previous case can be
        // read by mistake.
        openFor(c.romType, Split1x1);
        EXPECT_EQ(label(labelPins, 0, 2), c.pins);
        EXPECT_EQ(label(labelSize, 0, 4), c.size);
    }
}

// The chip index counts through the chips of one set before moving to the next. In a 2x2 split
// chip 2 is the first chip of set 1: it shows 0-D7 again, but starts at 123456 + 10000 = 133456
// and ends FFFF later at 143455.
struct ChipLabels {
    uint8_t setSplit;
    uint8_t chipIndex;
    const char* bits;
    const char* first;
    const char* last;
};

// 27512 (64 KB chips) with Offset 123456: set k runs from 123456 + k x 10000.
TEST_F(LabelsTest, DataLinesAndRangeBySetSplitAndChip) {
    // clang-format off
    const ChipLabels cases[] = {
        {Split1x1, 0, "0-D7  ", "123456", "133455"},
        {Split1x2, 0, "0-D7  ", "123456", "133455"}, {Split1x2, 1, "8-D15 ", "123456", "133455"},
        {Split1x4, 0, "0-D7  ", "123456", "133455"}, {Split1x4, 1, "8-D15 ", "123456", "133455"},
        {Split1x4, 2, "16-D23", "123456", "133455"}, {Split1x4, 3, "24-D31", "123456", "133455"},
        {Split2x1, 0, "0-D7  ", "123456", "133455"}, {Split2x1, 1, "0-D7  ", "133456", "143455"},
        {Split2x2, 0, "0-D7  ", "123456", "133455"}, {Split2x2, 1, "8-D15 ", "123456", "133455"},
        {Split2x2, 2, "0-D7  ", "133456", "143455"}, {Split2x2, 3, "8-D15 ", "133456", "143455"},
        {Split4x1, 0, "0-D7  ", "123456", "133455"}, {Split4x1, 1, "0-D7  ", "133456", "143455"},
        {Split4x1, 2, "0-D7  ", "143456", "153455"}, {Split4x1, 3, "0-D7  ", "153456", "163455"},
    };
    // clang-format on
    for (const ChipLabels& c : cases) {
        SCOPED_TRACE("SetSplit " + std::to_string(c.setSplit) + " chip " + std::to_string(c.chipIndex));
        openFor(Rom27512, c.setSplit, 0x123456);
        EXPECT_EQ(label(labelBits, c.chipIndex, 6), c.bits);
        EXPECT_EQ(label(labelFirst, c.chipIndex, 6), c.first);
        EXPECT_EQ(label(labelLast, c.chipIndex, 6), c.last);
    }
}

TEST_F(LabelsTest, RangeWrapsPastFFFFFF) {
    // Addresses keep 24 bits. A 2764 spans 2000, so chip 0 ends at FFF000 + 1FFF = 1000FFF, shown
    // as 000FFF. Chip 3 starts at 005000 and ends at 006FFF.
    openFor(Rom2764, Split4x1, 0xFFF000);
    EXPECT_EQ(label(labelFirst, 0, 6), "FFF000");
    EXPECT_EQ(label(labelLast, 0, 6), "000FFF");
    EXPECT_EQ(label(labelFirst, 1, 6), "001000");
    EXPECT_EQ(label(labelLast, 3, 6), "006FFF");
}

TEST_F(LabelsTest, ChipCountBySetSplit) {
    // Each count is the product of the two numbers in the split name, listed in code order: 1x1,
    // 1x2, 1x4, 2x1, 2x2, 4x1.
    const uint8_t counts[SetSplitCount] = {1, 2, 4, 2, 4, 4};
    for (uint8_t split = 0; split < SetSplitCount; ++split) EXPECT_EQ(chipCountOf(split), counts[split]);
}

// Codes that only a damaged setup could hold are labelled from the tables'
// own entries, never from beyond them.
TEST_F(LabelsTest, CodesOutOfRangeStayWithinTheTables) {
    openFor(Rom27040, Split1x1);
    // The bad codes go in after openFor, so the geometry is still computed from valid ones and
    // only the labels meet them.
    live.romType = 0xFF;
    live.setSplit = 0xFF;
    EXPECT_EQ(label(labelPins, 0, 2), "28");
    EXPECT_EQ(label(labelSize, 0, 4), " ≥32");
    EXPECT_EQ(label(labelBits, 3, 6), "0-D7  ");
    EXPECT_EQ(chipCountOf(0xFF), 1);
}

}  // namespace
}  // namespace quil::test
