// The editor screen: the help panel below the dump, drawn when the screen
// is built, and the 16 dump rows with the cursor address field, drawn after
// every handled key.
#include "editor/editor.h"

#include "console/console.h"
#include "base/maker.h"
#include "store/page_buffer.h"

namespace quil {

namespace {

// The help panel's frame (outer corners (7, 16) and (72, 23)) and the
// divider above the title.
constexpr uint8_t PanelLeft = 7;
constexpr uint8_t PanelTop = 16;
constexpr uint8_t PanelInnerWidth = 64;
constexpr uint8_t PanelInnerHeight = 6;
constexpr uint8_t DividerRow = 21;

// The labels. The navigation keys form a 3 x 3 picture (Home, Up, PgUp /
// Backspace, Left, Right, Space / PgDn, Down, End) in ColourHotkey; the
// commands show their hot key in ColourHotkey and the rest in ColourNormal.
// 0x18 to 0x1B are the arrows, 0x11 0xC4 0xD9 the picture of the Enter key.
// clang-format off
constexpr char HelpPanel[] =
    "\x0A" "\x11" QUIL_HOTKEY "HOME   " "\x18" "  PG UP~"
    "\x0A" "\x12" "BCKSP " "\x1B" " " "\x1A" " SPACE~"
    "\x0A" "\x13" "PG DN  " "\x19" "    END~"
    "\x0A" "\x14" QUIL_HOTKEY "O" QUIL_NORMAL "ffset:~"
    "\x20" "\x11" QUIL_HOTKEY "H" QUIL_NORMAL "ex Entry (" "\x11" "\xC4" "\xD9" "=end)~"
    "\x20" "\x12" QUIL_HOTKEY "T" QUIL_NORMAL "ext Entry (" "\x11" "\xC4" "\xD9" "=end)~"
    "\x20" "\x13" QUIL_HOTKEY "F" QUIL_NORMAL "ill (" "\x11" "\xC4" "\xD9" "=fill)~"
    "\x20" "\x14" QUIL_HOTKEY "C" QUIL_NORMAL "opy (C=mark, " "\x11" "\xC4" "\xD9" "=copy)~"
    "\x3E" "\x11" QUIL_HOTKEY "D" QUIL_NORMAL "ownload~"
    "\x3E" "\x12" QUIL_HOTKEY "S" QUIL_NORMAL "etup~"
    "\x3E" "\x14" QUIL_HOTKEY "ESC" QUIL_NORMAL " Exit~"
    "~";
// clang-format on

// The title line: the program, the maker's notice four blanks on, the
// telephone number five blanks after that, all inside the frame.
constexpr char TitleText[] = "Quillon v1.9 Editor";
constexpr uint8_t TitleColumn = 10;
constexpr uint8_t TitleRow = 22;
constexpr uint8_t GapBeforeNotice = 4;
constexpr uint8_t GapBeforeTelephone = 5;

constexpr size_t textLength(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

static_assert(TitleColumn + textLength(TitleText) + GapBeforeNotice + textLength(MakerNotice) + GapBeforeTelephone +
                      textLength(MakerTelephone) <=
                  PanelLeft + PanelInnerWidth + 1,
              "the title line must end before the panel frame's right side");

// Dump layout: the row address from column 3, then "- ", the hex pane from
// column 11 (a blank before each byte's two digits, one more blank after the
// last), the character pane from column 61.
constexpr uint8_t AddressColumn = 3;
constexpr uint8_t HexPaneColumn = 11;
constexpr uint8_t CharacterPaneColumn = 61;
constexpr uint8_t CursorFieldColumn = 18;
constexpr uint8_t CursorFieldRow = 20;

constexpr uint8_t Blank = 0x20;
constexpr uint8_t CentredDot = 0xF9;  // how 0x00 and 0xFF are shown
constexpr uint8_t IntensityBit = 0x08;

uint8_t glyphOf(uint8_t value) { return (value == 0x00 || value == 0xFF) ? CentredDot : value; }

}  // namespace

void Editor::drawEditorScreen() {
    console_.openScreen();
    console_.drawFrame(PanelLeft, PanelTop, PanelInnerWidth, PanelInnerHeight);
    console_.drawDivider(PanelLeft, DividerRow, PanelInnerWidth);
    console_.printPlaced(HelpPanel);
    drawTitle();
}

void Editor::drawTitle() {
    console_.setCursor(TitleColumn, TitleRow);
    console_.selectColour(ColourTitle);
    console_.putString(TitleText);
    console_.putBlanks(GapBeforeNotice);
    console_.putString(MakerNotice);
    console_.putBlanks(GapBeforeTelephone);
    console_.putString(MakerTelephone);
}

// The cursor address field reads the cursor's address the way the dump rows
// show addresses.
void Editor::drawDump() {
    for (uint8_t row = 0; row < DumpRows; ++row) drawDumpRow(row);
    console_.setCursor(CursorFieldColumn, CursorFieldRow);
    console_.selectColour(ColourNormal);
    console_.printFileAddress(state_.cursorAddress);
}

void Editor::drawDumpRow(uint8_t row) {
    const ImageAddress rowStart = state_.pageTop + ImageAddress(row) * DumpRowBytes;
    console_.setCursor(AddressColumn, row);
    console_.selectColour(ColourData);
    console_.printFileAddress(rowStart);
    console_.putChar('-');
    console_.putChar(Blank);
    drawHexPane(rowStart);
    drawCharacterPane(rowStart);
}

// The blank before the cursor byte's digits is in the cursor colour, the
// blank after them too but without intensity; the row's last blank looks
// only at the row's last byte.
void Editor::drawHexPane(ImageAddress rowStart) {
    const uint8_t data = console_.colour(ColourData);
    const uint8_t cursor = console_.colour(ColourCursor);
    const uint8_t afterCursor = uint8_t(cursor & ~IntensityBit);
    console_.setColumn(HexPaneColumn);
    bool previousWasCursor = false;
    for (uint8_t k = 0; k < DumpRowBytes; ++k) {
        const ImageAddress address = rowStart + k;
        const bool isCursor = address == state_.cursorAddress;
        console_.setColour(isCursor ? cursor : previousWasCursor ? afterCursor : data);
        console_.putChar(Blank);
        console_.setColour(byteColour(address));
        console_.printHexByte(pages_.readImageByte(address));
        previousWasCursor = isCursor;
    }
    console_.setColour(previousWasCursor ? afterCursor : data);
    console_.putChar(Blank);
}

void Editor::drawCharacterPane(ImageAddress rowStart) {
    console_.setColumn(CharacterPaneColumn);
    for (uint8_t k = 0; k < DumpRowBytes; ++k) {
        const ImageAddress address = rowStart + k;
        console_.setColour(byteColour(address));
        console_.putChar(glyphOf(pages_.readImageByte(address)));
    }
}

// The cursor byte never shows as marked.
uint8_t Editor::byteColour(ImageAddress address) const {
    if (address == state_.cursorAddress) return console_.colour(ColourCursor);
    const uint8_t data = console_.colour(ColourData);
    return state_.inMark(address) ? uint8_t(data | IntensityBit) : data;
}

}  // namespace quil
