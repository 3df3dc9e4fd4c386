#include "console/console.h"
#include "setup/setup_menu.h"
#include "base/maker.h"
#include "store/geometry.h"

namespace quil {

namespace {

// The frame around the whole window and the dividers across it.
constexpr uint8_t FrameInnerWidth = 78;
constexpr uint8_t FrameInnerHeight = 23;
constexpr uint8_t DividerRows[] = {7, 20, 22};

// The labels; each hot key in ColourHotkey, the rest in ColourNormal. The
// labels of the left column end at column 16, their values start at 18.
// Row 21 is the key legend: the arrows, ^ arrows, the Enter symbol and ESC.
// clang-format off
constexpr char MenuLabels[] =
    "\x0D" "\x01" QUIL_HOTKEY "R" QUIL_NORMAL "OM:~"
    "\x05" "\x02" QUIL_HOTKEY "S" QUIL_NORMAL "et x Split:~"
    "\x07" "\x03" QUIL_HOTKEY "F" QUIL_NORMAL "ile Type:~"
    "\x0A" "\x04" QUIL_HOTKEY "O" QUIL_NORMAL "ffset:~"
    "\x06" "\x05" QUIL_HOTKEY "C" QUIL_NORMAL "ache File:~"
    "\x03" "\x06" QUIL_HOTKEY "P" QUIL_NORMAL "arallel Port:~"
    "\x2E" "\x06" QUIL_HOTKEY "D" QUIL_NORMAL "elays for fast PC's:~"
    "\x03" "\x15" QUIL_HOTKEY "\x1B" " " "\x1A" QUIL_NORMAL " Setup:~"
    "\x24" "\x15" QUIL_HOTKEY "^" "\x1B" " ^" "\x1A" QUIL_NORMAL " Copy    "
        QUIL_HOTKEY "\x11" "\xC4" "\xD9" QUIL_NORMAL " Save & Exit    "
        QUIL_HOTKEY "ESC" QUIL_NORMAL " Exit~"
    "~";
// clang-format on

// The title line: the program, the maker's notice and telephone number,
// twelve blanks apart, inside the frame.
constexpr char TitleText[] = "Quillon v1.9 Setup";
constexpr uint8_t TitleColumn = 3;
constexpr uint8_t TitleRow = 23;
constexpr uint8_t TitleGap = 12;

constexpr size_t textLength(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

static_assert(TitleColumn + textLength(TitleText) + textLength(MakerNotice) + textLength(MakerTelephone) +
                      2 * TitleGap <=
                  WindowColumns - 1,
              "the title line must end before the frame's right side");

constexpr uint8_t OffsetColumn = 18;
constexpr uint8_t OffsetRow = 4;

}  // namespace

void SetupMenu::drawFixedPart() {
    console_.drawFrame(0, 0, FrameInnerWidth, FrameInnerHeight);
    for (uint8_t row : DividerRows) console_.drawDivider(0, row, FrameInnerWidth);
    console_.printPlaced(MenuLabels);
    drawTitle();
}

void SetupMenu::drawTitle() {
    console_.setCursor(TitleColumn, TitleRow);
    console_.selectColour(ColourTitle);
    console_.putString(TitleText);
    console_.putBlanks(TitleGap);
    console_.putString(MakerNotice);
    console_.putBlanks(TitleGap);
    console_.putString(MakerTelephone);
}

// The geometry follows the setup on screen, so the diagram's chips, ranges
// and sizes change with every change of RomType or SetSplit.
void SetupMenu::redraw() {
    geometry_.computeGeometry();
    for (const ChoiceField& field : fields_) drawChoiceField(console_, field);
    console_.setCursor(OffsetColumn, OffsetRow);
    console_.printValue(setups_.liveSetup.offsetValue());
    diagram_.drawDiagram();
}

}  // namespace quil
