// The six-digit hex entry field.
#include "console_fixture.h"

#include "support/run_program.h"

namespace quil::test {
namespace {

// Feeds queued keys to enterHex and checks the returned value, the accepted flag and the eight
// cells of the field, which are a marker, six digits and a marker. Entry goes on until a finishing
// key comes. A test therefore queues one, or sets a key wait limit and catches the exit to look at
// a field still being edited. The field is drawn from the cursor position, so a repeated call
// needs the cursor set back first.
constexpr uint8_t StartColumn = 30, Row = 7;
constexpr uint8_t Blink = 0xFF, Normal = 0x78;

class HexEntryTest : public ConsoleTest {
protected:
    // The screen must be open because the helpers below read video cells, which line mode does not
    // write.
    void SetUp() override {
        console.openScreen();
        console.setCursor(StartColumn, Row);
    }
    // The field's eight cells as characters and attributes.
    std::string fieldChars() const { return windowChars(StartColumn, Row, 8); }
    std::string fieldAttributes() const { return windowAttributes(StartColumn, Row, 8); }
};

struct EntryCase {
    const char* keys;
    bool extendedLeft;  // a Left arrow and F1 follow the typed keys, before the last one
    uint32_t value;
    // True after Enter, false after Esc or the letter O in either case. The value typed so far is
    // returned both ways.
    bool accepted;
};

TEST_F(HexEntryTest, KeySequences) {
    // Digits enter from the right and the oldest falls out: 1234567 leaves 234567, a backspace
    // then makes it 023456, and a space instead sets it to zero. Characters without a meaning
    // here, such as g, r and ~, change nothing.
    const EntryCase cases[] = {
        {"1234567\r", false, 0x234567, true},
        {"1234567\b\r", false, 0x023456, true},
        {"1234567 \r", false, 0x000000, true},
        {"a\r", false, 0x00000A, true},
        {"Fe\r", false, 0x0000FE, true},
        {"\r", false, 0, true},
        {"\b\b\r", false, 0, true},
        {"5g\r", true, 0x000005, true},
        {"12\x1b", false, 0x000012, false},
        {"34O", false, 0x000034, false},
        {"56o", false, 0x000056, false},
        {"~r\r", false, 0, true},
    };
    for (const EntryCase& c : cases) {
        std::string keys = c.keys;
        SCOPED_TRACE(testing::PrintToString(keys));
        console.setCursor(StartColumn, Row);
        for (size_t i = 0; i < keys.size(); ++i) {
            // The arrow and F1 arrive as codes CB and BB while the field holds 5, so a code
            // wrongly taken as a digit or an editing key would alter the result.
            if (c.extendedLeft && i + 1 == keys.size()) {
                pc.pushExtendedKey(0x4B);
                pc.pushExtendedKey(0x3B);
            }
            pc.pushKey(uint8_t(keys[i]));
        }
        HexEntry entry = console.enterHex();
        EXPECT_EQ(entry.value, c.value);
        EXPECT_EQ(entry.accepted, c.accepted);
        // The finishing key is the last one queued, so a key left over would mean that entry ended
        // too early.
        EXPECT_EQ(pc.keysWaiting(), 0u);
        // Six digits and the terminating zero.
        char digits[7];
        snprintf(digits, sizeof digits, "%06X", unsigned(c.value));
        EXPECT_EQ(fieldChars(), std::string(" ") + digits + " ");
    }
}

TEST_F(HexEntryTest, FieldShowsMarkersInBlinkAroundDigitsInNormal) {
    pc.pushKeys("2b");
    // No finishing key is queued, so after the two digits the wait runs out and the exit leaves
    // the field as it was during entry.
    pc.setKeyWaitLimit(10);
    ASSERT_TRUE(catchExit([&] { console.enterHex(); }).has_value());
    // The literal is split because a hex escape takes in all hex digits that follow, and 00002B
    // would become part of it.
    EXPECT_EQ(fieldChars(),
              "\xAF"
              "00002B\xAE");
    EXPECT_EQ(fieldAttributes(), std::string(1, char(Blink)) + std::string(6, char(Normal)) + char(Blink));
    EXPECT_EQ(console.cursorColumn(), StartColumn);
    EXPECT_EQ(console.cursorRow(), Row);
}

TEST_F(HexEntryTest, FinishingReplacesTheMarkersWithBlanksAndLeavesTheCursorAfterTheField) {
    for (const char* finish : {"\r", "\x1b", "O"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(finish)));
        console.setCursor(StartColumn, Row);
        pc.pushKeys(std::string("7") + finish);
        console.enterHex();
        EXPECT_EQ(fieldChars(), " 000007 ");
        // Only the right blank takes the normal colour; the left one keeps the blinking attribute
        // of the marker it replaces.
        EXPECT_EQ(fieldAttributes(), std::string(1, char(Blink)) + std::string(7, char(Normal)));
        EXPECT_EQ(console.cursorColumn(), StartColumn + 8);
        EXPECT_EQ(console.cursorRow(), Row);
        EXPECT_EQ(console.currentColour(), Normal);
    }
}

TEST_F(HexEntryTest, EveryCallStartsFromZero) {
    pc.pushKeys("ABC\r");
    EXPECT_EQ(console.enterHex().value, 0xABCu);
    // The first entry left the cursor behind the field.
    console.setCursor(StartColumn, Row);
    pc.pushKeys("\r");
    EXPECT_EQ(console.enterHex().value, 0u);
}

// The mono flag is set on a colour adapter, so the cells are still in the colour segment. Offsets
// 0, 2 and 14 are the left marker, the first digit and the right marker, at two bytes a cell.
TEST_F(HexEntryTest, MonoFieldUsesMonoAttributes) {
    sim::SimPc monoPc;
    SetupState monoState{};
    monoState.block.monoFlag = 1;
    Console mono(monoPc, monoState);
    mono.openScreen();
    mono.setCursor(0, 0);
    monoPc.pushKeys("1");
    monoPc.setKeyWaitLimit(10);
    ASSERT_TRUE(catchExit([&] { mono.enterHex(); }).has_value());
    EXPECT_EQ(monoPc.cell(VideoSegmentColour, 0), 0x8FAF);
    EXPECT_EQ(monoPc.cell(VideoSegmentColour, 2), 0x0730);
    EXPECT_EQ(monoPc.cell(VideoSegmentColour, 14), 0x8FAE);
}

}  // namespace
}  // namespace quil::test
