// Frames and dividers in the colour and the mono variant.
#include "console_fixture.h"

namespace quil::test {
namespace {

// Draws frames and dividers and compares window cells with expected characters and attributes. The
// parameterised tests run once for each table entry, on a screen already covered with x, so both
// what a frame clears and what it spares can be seen. The plain tests below them open the screen
// themselves and try the extreme sizes and the cursor wrap. Sizes passed to the drawing calls are
// inner sizes: the border adds two cells each way.
struct FrameCase {
    const char* variant;
    uint8_t monoFlag;
    uint8_t attribute;
    const char* rows[5];  // the frame of inner size 4 x 3 at (2, 1)
    // Five characters: the two ends and the three cells between them.
    const char* divider;  // drawn over its row 2 with length 3
};

// GoogleTest finds this by argument-dependent lookup and prints the variant's name instead of the
// raw bytes of the struct.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.variant; }

// clang-format off
const FrameCase FrameCases[] = {
    {"colour", 0, 0x70,
     {"\xDB\xDF\xDF\xDF\xDF\xDB", "\xDB    \xDB", "\xDB    \xDB", "\xDB    \xDB", "\xDB\xDC\xDC\xDC\xDC\xDB"},
     "\xDB\xC4\xC4\xC4\xDB"},
    {"mono", 1, 0x07,
     {"\xDA\xC4\xC4\xC4\xC4\xBF", "\xB3    \xB3", "\xB3    \xB3", "\xB3    \xB3", "\xC0\xC4\xC4\xC4\xC4\xD9"},
     "\xC3\xC4\xC4\xC4\xB4"},
};
// clang-format on

class Frames : public ConsoleTest, public ::testing::WithParamInterface<FrameCase> {
protected:
    void SetUp() override {
        // The console already exists here, but the flag still takes effect because it is set
        // before the screen opens.
        setups.block.monoFlag = GetParam().monoFlag;
        console.openScreen();
        // Something to be cleared inside, and something just outside.
        console.setColour(0x1E);
        // The x cells cover columns 0 to 8 and rows 0 to 6. The frame takes columns 2 to 7 and
        // rows 1 to 5, so x remains on every side of it.
        for (uint8_t row = 0; row < 7; ++row)
            for (uint8_t column = 0; column < 9; ++column) console.putCell('x', column, row);
    }
};

TEST_P(Frames, FrameIsFilledWithItsVariantsCharactersInColourFrame) {
    const FrameCase& c = GetParam();
    SCOPED_TRACE(c.variant);
    // A position far from the frame, so that any cursor movement by drawFrame would show in the
    // last two checks.
    console.setCursor(40, 20);
    console.drawFrame(2, 1, 4, 3);
    for (unsigned row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(windowChars(2, 1 + row, 6), c.rows[row]);
        EXPECT_EQ(windowAttributes(2, 1 + row, 6), std::string(6, char(c.attribute)));
        EXPECT_EQ(windowChars(1, 1 + row, 1), "x");
        EXPECT_EQ(windowChars(8, 1 + row, 1), "x");
    }
    EXPECT_EQ(windowChars(2, 0, 6), "xxxxxx");
    EXPECT_EQ(windowChars(2, 6, 6), "xxxxxx");
    EXPECT_EQ(console.currentColour(), c.attribute);
    EXPECT_EQ(console.cursorColumn(), 40);
    EXPECT_EQ(console.cursorRow(), 20);
}

TEST_P(Frames, DividerCrossesTheFrameInTheCurrentColour) {
    const FrameCase& c = GetParam();
    SCOPED_TRACE(c.variant);
    console.drawFrame(2, 1, 4, 3);
    console.drawDivider(2, 3, 3);
    // Length 3 fills columns 2 to 6. Column 7 still holds the frame's right border, which the flag
    // picks from the two-character string: DB for 0, B3 for 1.
    EXPECT_EQ(windowChars(2, 3, 6), std::string(c.divider) + "\xDB\xB3"[c.monoFlag]);
    EXPECT_EQ(windowAttributes(2, 3, 5), std::string(5, char(c.attribute)));
    // Unlike a frame, a divider moves the cursor: 2 + 5 cells written gives column 7.
    EXPECT_EQ(console.cursorColumn(), 7);
    EXPECT_EQ(console.cursorRow(), 3);
}

INSTANTIATE_TEST_SUITE_P(Variants, Frames, ::testing::ValuesIn(FrameCases));

TEST_F(ConsoleTest, SmallestFrameIsOnlyItsCorners) {
    console.openScreen();
    console.drawFrame(0, 0, 0, 0);
    // The explicit length 3 keeps the zero byte, which stands for the cleared cell beside the 2 x
    // 2 frame.
    EXPECT_EQ(windowChars(0, 0, 3), std::string("\xDB\xDB\0", 3));
    EXPECT_EQ(windowChars(0, 1, 3), std::string("\xDB\xDB\0", 3));
}

TEST_F(ConsoleTest, WholeWindowFrame) {
    console.openScreen();
    // With its border, 78 x 23 becomes 80 x 25, the whole window.
    console.drawFrame(0, 0, 78, 23);
    EXPECT_EQ(windowChars(0, 0, 80), "\xDB" + std::string(78, '\xDF') + "\xDB");
    EXPECT_EQ(windowChars(0, 12, 80), "\xDB" + std::string(78, ' ') + "\xDB");
    EXPECT_EQ(windowChars(0, 24, 80), "\xDB" + std::string(78, '\xDC') + "\xDB");
    EXPECT_EQ(pc.badVideoAccesses(), 0u);
}

TEST_F(ConsoleTest, DividerDrawsInTheColourInForce) {
    console.openScreen();
    console.setColour(0x4F);
    console.drawDivider(0, 10, 78);
    EXPECT_EQ(windowChars(0, 10, 80), "\xDB" + std::string(78, '\xC4') + "\xDB");
    EXPECT_EQ(windowAttributes(0, 10, 80), std::string(80, '\x4F'));
    // The divider is 78 + 2 = 80 cells long, so its last cell is in column 79 and the cursor wraps
    // to the next row.
    EXPECT_EQ(console.cursorColumn(), 0);
    EXPECT_EQ(console.cursorRow(), 11);
}

}  // namespace
}  // namespace quil::test
