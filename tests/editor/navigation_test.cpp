// Moving the cursor: single steps with scrolling, rows and pages, both ends
// of the image, Home and End, and the go-to field in file terms.
#include "editor_fixture.h"

#include <functional>

namespace quil::test {
namespace {

struct MoveCase {
    const char* name;
    std::function<void(EditorRig&)> keys;
    uint32_t cursor, pageTop;
};

// On an 8 KB image (0000 to 1FFF), Binary: addresses shown as they are.
TEST(EditorNavigation, MovesScrollAndStopAtBothEnds) {
    // clang-format off
    const MoveCase cases[] = {
        {"Left at 0", [](EditorRig& r) { r.press(ScanLeft); }, 0, 0},
        {"Backspace at 0", [](EditorRig& r) { r.type("\b"); }, 0, 0},
        {"Up at 0", [](EditorRig& r) { r.press(ScanUp); }, 0, 0},
        {"PgUp near 0", [](EditorRig& r) { r.press(ScanRight, 20); r.press(ScanPgUp); }, 0, 0},
        {"Right", [](EditorRig& r) { r.press(ScanRight); }, 1, 0},
        {"Space", [](EditorRig& r) { r.type("   "); }, 3, 0},
        {"Right past row 15 scrolls one row", [](EditorRig& r) { r.press(ScanRight, 256); }, 0x100, 0x10},
        {"Down", [](EditorRig& r) { r.press(ScanDown, 2); }, 0x20, 0},
        {"Left scrolls back one row", [](EditorRig& r) { r.goTo(0x200); r.press(ScanLeft); }, 0x1FF, 0x1F0},
        {"PgDn from row 3", [](EditorRig& r) { r.press(ScanDown, 3); r.press(ScanPgDn); }, 0x130, 0x40},
        {"PgDn from row 15", [](EditorRig& r) { r.press(ScanDown, 15); r.press(ScanPgDn); }, 0x1F0, 0x100},
        {"PgUp from row 5", [](EditorRig& r) { r.goTo(0x500); r.press(ScanDown, 5); r.press(ScanPgUp); }, 0x450, 0x450},
        {"PgUp from row 0", [](EditorRig& r) { r.goTo(0x500); r.press(ScanPgUp); }, 0x400, 0x400},
        {"PgDn at the end stops on the last byte", [](EditorRig& r) { r.press(ScanPgDn, 40); }, 0x1FFF, 0x1F00},
        {"End", [](EditorRig& r) { r.press(ScanEnd); }, 0x1FFF, 0x1F00},
        {"Right, Space, Down on the last byte",
         [](EditorRig& r) { r.press(ScanEnd); r.press(ScanRight); r.type(" "); r.press(ScanDown); }, 0x1FFF, 0x1F00},
        {"Down from 5 before the end", [](EditorRig& r) { r.press(ScanEnd); r.press(ScanLeft, 5); r.press(ScanDown); },
         0x1FFF, 0x1F00},
        {"Home after End", [](EditorRig& r) { r.press(ScanEnd); r.press(ScanHome); }, 0, 0},
        {"Go to", [](EditorRig& r) { r.goTo(0x1234); }, 0x1234, 0x1200},
        {"Go to beyond the image", [](EditorRig& r) { r.goTo(0x5000); }, 0x1FFF, 0x1F00},
        {"Go to the image size", [](EditorRig& r) { r.goTo(0x2000); }, 0x1FFF, 0x1F00},
        {"Go to cancelled by Esc", [](EditorRig& r) { r.press(ScanDown); r.type("o12\x1B"); }, 0x10, 0},
        {"Go to cancelled by O", [](EditorRig& r) { r.press(ScanDown); r.type("o12o"); }, 0x10, 0},
        {"Go to with Backspace and Space", [](EditorRig& r) { r.type("o999 12345\b\r"); }, 0x1234, 0x1200},
        {"Unbound keys do nothing", [](EditorRig& r) { r.press(ScanRight); r.type("gxz\x01"); r.press(ScanF1); },
         1, 0},
    };
    // clang-format on
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorRig rig;
        rig.openSmallImage();
        c.keys(rig);
        rig.editUntilKeysRunOut();
        EXPECT_EQ(rig.state().cursorAddress, c.cursor);
        EXPECT_EQ(rig.state().pageTop, c.pageTop);
        EXPECT_EQ(rig.rowAddress(0), hex6(c.pageTop));
        EXPECT_EQ(rig.cursorField(), hex6(c.cursor));
        const unsigned row = (c.cursor - c.pageTop) / 16, k = c.cursor % 16;
        EXPECT_EQ(rig.attribute(12 + 3 * k, row), AttrCursor);
    }
}

TEST(EditorNavigation, EndOnAnImageOf512KiB) {
    EditorRig rig;
    rig.useSetup(makeSetup(Rom27040, Split1x1, FileBinary));
    rig.openImage();
    rig.press(ScanEnd);
    rig.press(ScanUp);
    rig.editUntilKeysRunOut();
    EXPECT_EQ(rig.state().cursorAddress, 0x7FFEFu);
    EXPECT_EQ(rig.state().pageTop, 0x7FF00u);
}

// Intel and Motorola take the go-to value as a load address: the Offset is
// subtracted, and an address below it means the first byte. Hex and Binary
// take it as an image address.
TEST(EditorNavigation, GoToTakesAddressesInFileTerms) {
    struct Case {
        uint8_t fileType;
        uint32_t offset, typed, cursor;
        std::string shown;
    };
    // clang-format off
    const Case cases[] = {
        {FileIntel, 0x10000, 0x010020, 0x20, "010020"},
        {FileIntel, 0x10000, 0x00FFFF, 0, "010000"},
        {FileIntel, 0x10000, 0x000000, 0, "010000"},
        {FileMotorola, 0x10000, 0x011234, 0x1234, "011234"},
        {FileMotorola, 0x10000, 0x020000, 0x1FFF, "011FFF"},
        {FileIntel, 0, 0x001234, 0x1234, "001234"},
        {FileHex, 0x10000, 0x000020, 0x20, "000020"},
        {FileBinary, 0x10000, 0x010020, 0x1FFF, "001FFF"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("file type " + std::to_string(c.fileType) + ", offset " + hex6(c.offset) + ", typed " +
                     hex6(c.typed));
        EditorRig rig;
        rig.openSmallImage(c.fileType, c.offset);
        rig.goTo(c.typed);
        rig.editUntilKeysRunOut();
        EXPECT_EQ(rig.state().cursorAddress, c.cursor);
        EXPECT_EQ(rig.cursorField(), c.shown);
        EXPECT_EQ(rig.state().pageTop, c.cursor & ~0xFFu);
    }
}

// The field opens over the cursor address field: markers at columns 17 and
// 24 while it is open.
TEST(EditorNavigation, GoToFieldOpensOverTheCursorAddressField) {
    EditorRig rig;
    rig.openSmallImage();
    rig.press(ScanRight, 5);
    rig.type("o12");
    rig.editUntilKeysRunOut();  // the field waits for its next key
    EXPECT_EQ(rig.characters(17, 20, 8),
              "\xAF"
              "000012"
              "\xAE");
    EXPECT_EQ(rig.attribute(17, 20), AttrBlink);
    EXPECT_EQ(rig.attribute(24, 20), AttrBlink);
    EXPECT_EQ(rig.state().cursorAddress, 5u);
}

}  // namespace
}  // namespace quil::test
