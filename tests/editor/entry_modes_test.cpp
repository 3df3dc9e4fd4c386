// Hex Entry and Text Entry: digits shifted into the cursor byte two at a
// time, text stored as typed, the mode markers, and how the modes end.
#include "editor_fixture.h"

#include <functional>

namespace quil::test {
namespace {

// One row of the tables below: keys queued from a known address, then the bytes, cursor and mode
// the editor must end with. An address missing from bytes must still hold its opening value, so a
// row lists each byte its keys may change.
struct EntryCase {
    const char* name;
    uint32_t start;  // cursor address before the keys
    std::function<void(EditorRig&)> keys;
    std::vector<std::pair<uint32_t, uint8_t>> bytes;  // expected image bytes
    // Image address after the last key, one past the last byte stored unless the keys move it or
    // the image ends there.
    uint32_t cursor;
    uint8_t mode;
};

// Keys are only queued until editUntilKeysRunOut, so the go-to must come before the case's own
// keys, while the editor is still in Browse and takes O as a command. A fresh rig per case keeps
// bytes, cursor and mode from carrying over.
void runEntryCases(const std::vector<EntryCase>& cases) {
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorRig rig;
        rig.openSmallImage();
        rig.goTo(c.start);
        c.keys(rig);
        rig.editUntilKeysRunOut();
        for (const auto& [address, value] : c.bytes) {
            EXPECT_EQ(rig.byteAt(address), value) << "at " << hex6(address);
        }
        EXPECT_EQ(rig.state().cursorAddress, c.cursor);
        EXPECT_EQ(rig.state().editorMode, c.mode);
        // Nothing else changed.
        for (uint32_t address = 0; address < rig.imageSize(); ++address) {
            bool listed = false;
            // A linear search is enough for these short lists. The ASSERT after it leaves the
            // whole function at the first stray change, so later cases do not run.
            for (const auto& expected : c.bytes) listed |= expected.first == address;
            if (!listed) {
                ASSERT_EQ(rig.byteAt(address), rig.image[address]) << "at " << hex6(address);
            }
        }
    }
}

// The image at 0x100 is set to FF by a first Hex Entry, so every case starts
// from a known byte; each case then types on.
std::function<void(EditorRig&)> onFF(std::function<void(EditorRig&)> keys) {
    // Captures keys by value because the returned function outlives the parameter. Storing FF
    // moves the cursor to 0x101 and Enter returns to Browse, so Left is needed to put it back on
    // 0x100.
    return [keys](EditorRig& r) {
        r.type("hff\r");
        r.press(ScanLeft);
        keys(r);
    };
}

// Each digit shifts the byte left by four bits and enters at the low end: FF becomes F4 after 4,
// then 41 after 1, and the second digit moves the cursor on. H restarts the pair, so 4, H, 1, 2
// gives F4, 41, 12 on the same byte, whereas an ignored O leaves the pair open.
TEST(EditorHexEntry, DigitsShiftIntoTheCursorByte) {
    // clang-format off
    runEntryCases({
        {"4 on FF", 0x100, onFF([](EditorRig& r) { r.type("h4"); }), {{0x100, 0xF4}}, 0x100, EditorMode::HexEntry},
        {"4 1 on FF", 0x100, onFF([](EditorRig& r) { r.type("h41"); }), {{0x100, 0x41}}, 0x101,
         EditorMode::HexEntry},
        {"4 then Right", 0x100, onFF([](EditorRig& r) { r.type("h4"); r.press(ScanRight); }), {{0x100, 0xF4}}, 0x101,
         EditorMode::HexEntry},
        {"a b in lower case", 0x100, onFF([](EditorRig& r) { r.type("hab"); }), {{0x100, 0xAB}}, 0x101,
         EditorMode::HexEntry},
        {"C D E F are digits", 0x100, onFF([](EditorRig& r) { r.type("hcdef"); }), {{0x100, 0xCD}, {0x101, 0xEF}},
         0x102, EditorMode::HexEntry},
        {"4, H, 1, 2", 0x100, onFF([](EditorRig& r) { r.type("h4h12"); }), {{0x100, 0x12}}, 0x101,
         EditorMode::HexEntry},
        {"4, Left, 1, 2 starts a new pair on the byte before", 0x101,
         [](EditorRig& r) { r.type("h00\b\b"); r.press(ScanRight); r.type("4"); r.press(ScanLeft); r.type("12"); },
         {{0x101, 0x04}, {0x100, 0x12}}, 0x101, EditorMode::HexEntry},
        {"Enter ends the mode and keeps the bytes", 0x100, onFF([](EditorRig& r) { r.type("h12\r"); }),
         {{0x100, 0x12}}, 0x101, EditorMode::Browse},
        {"Esc ends the mode and keeps the bytes", 0x100, onFF([](EditorRig& r) { r.type("h12\x1B"); }),
         {{0x100, 0x12}}, 0x101, EditorMode::Browse},
        {"digits in Browse do nothing", 0x100, onFF([](EditorRig& r) { r.type("12ab"); }), {{0x100, 0xFF}}, 0x100,
         EditorMode::Browse},
        {"O in Hex Entry is ignored", 0x100, onFF([](EditorRig& r) { r.type("h1o2"); }), {{0x100, 0x12}},
         0x101, EditorMode::HexEntry},
    });
    // clang-format on
}

// The cursor cannot pass 0x1FFF, so 12 is stored first and 34 then replaces it in the same byte. A
// nibble count of 0 shows that the second pair was completed.
TEST(EditorHexEntry, LastByteOfTheImageKeepsTakingPairs) {
    EditorRig rig;
    rig.openSmallImage();
    rig.press(ScanEnd);
    rig.type("h1234");
    rig.editUntilKeysRunOut();
    EXPECT_EQ(rig.byteAt(0x1FFF), 0x34);
    EXPECT_EQ(rig.state().cursorAddress, 0x1FFFu);
    EXPECT_EQ(rig.state().nibbleCount, 0);
}

TEST(EditorHexEntry, MarkerShownWhileTheModeLasts) {
    EditorRig rig;
    rig.openSmallImage();
    rig.type("h");
    rig.editUntilKeysRunOut();
    EXPECT_EQ(uint8_t(rig.cell(30, 17)), 0x10);
    EXPECT_EQ(rig.attribute(30, 17), AttrBlink);
    // A second rig is needed because the first run stops with the mode still on.
    EditorRig ended;
    ended.openSmallImage();
    ended.type("h\r");
    ended.editUntilKeysRunOut();
    // Column 30 of these rows holds the markers, among them Hex Entry on row 17, Text Entry on 18
    // and Copy on 20.
    for (unsigned row = 17; row <= 20; ++row) {
        EXPECT_EQ(uint8_t(ended.cell(30, row)), ' ') << row;
        EXPECT_EQ(ended.attribute(30, row), AttrNormal) << row;
    }
}

// In the arrows case, a leaves the cursor on 0x101, Down leads to 0x111, b moves on to 0x112, and
// two Lefts reach 0x110 for c. In the last case z overwrites y, since the cursor stays on 0x1FFF.
TEST(EditorTextEntry, StoresWhatIsTypedAsIt) {
    // clang-format off
    runEntryCases({
        {"Hi at 0x100", 0x100, [](EditorRig& r) { r.type("tHi"); }, {{0x100, 'H'}, {0x101, 'i'}}, 0x102,
         EditorMode::TextEntry},
        {"Backspace moves back without a change", 0x100, [](EditorRig& r) { r.type("tHi\b"); },
         {{0x100, 'H'}, {0x101, 'i'}}, 0x101, EditorMode::TextEntry},
        {"command letters, digits and space are text", 0x100, [](EditorRig& r) { r.type("to O h1 cdfst~\x7F"); },
         {{0x100, 'o'}, {0x101, ' '}, {0x102, 'O'}, {0x103, ' '}, {0x104, 'h'}, {0x105, '1'}, {0x106, ' '},
          {0x107, 'c'}, {0x108, 'd'}, {0x109, 'f'}, {0x10A, 's'}, {0x10B, 't'}, {0x10C, '~'}, {0x10D, 0x7F}},
         0x10E, EditorMode::TextEntry},
        {"arrows move, Enter ends", 0x100,
         [](EditorRig& r) { r.type("ta"); r.press(ScanDown); r.type("b"); r.press(ScanLeft, 2); r.type("c\r"); },
         {{0x100, 'a'}, {0x111, 'b'}, {0x110, 'c'}}, 0x111, EditorMode::Browse},
        {"Esc ends", 0x100, [](EditorRig& r) { r.type("tab\x1B"); }, {{0x100, 'a'}, {0x101, 'b'}}, 0x102,
         EditorMode::Browse},
        {"control codes are not text", 0x100, [](EditorRig& r) { r.type("t\x01\x09x"); }, {{0x100, 'x'}}, 0x101,
         EditorMode::TextEntry},
        {"last byte keeps taking characters", 0x1FFE, [](EditorRig& r) { r.type("txyz"); },
         {{0x1FFE, 'x'}, {0x1FFF, 'z'}}, 0x1FFF, EditorMode::TextEntry},
    });
    // clang-format on
}

TEST(EditorTextEntry, TStartsTheModeOnlyFromBrowse) {
    EditorRig rig;
    rig.openSmallImage();
    rig.type("ht");  // T is no digit and no command in Hex Entry
    rig.editUntilKeysRunOut();
    EXPECT_EQ(rig.state().editorMode, EditorMode::HexEntry);
    // Row 18 stays blank and row 17 keeps its marker, so the screen agrees with the mode in the
    // state.
    EXPECT_EQ(uint8_t(rig.cell(30, 18)), ' ');
    EXPECT_EQ(uint8_t(rig.cell(30, 17)), 0x10);
}

}  // namespace
}  // namespace quil::test
