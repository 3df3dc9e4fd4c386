// The six-digit hex entry field: a left marker, six digits and a right
// marker at the cursor. Hex digits shift in from the right; Space clears,
// Backspace drops the last digit, Enter accepts, Esc or "O" cancels.
#include "console/console.h"

namespace quil {

namespace {

constexpr uint8_t LeftMarker = 0xAF;   // right-pointing double angle
constexpr uint8_t RightMarker = 0xAE;  // left-pointing double angle
constexpr uint8_t Space = 0x20;

enum class HexFieldAction : uint8_t { Accept, Cancel, Clear, DropDigit };

// clang-format off
constexpr KeyBinding<HexFieldAction> HexFieldKeys[] = {
    {KeyEnter, HexFieldAction::Accept},
    {KeyEsc, HexFieldAction::Cancel},
    {Space, HexFieldAction::Clear},
    {KeyBackspace, HexFieldAction::DropDigit},
    {'O', HexFieldAction::Cancel},
    {KeyTableEnd, HexFieldAction::Cancel},
};
// clang-format on

}  // namespace

// Markers in ColourBlink around the digits in ColourNormal; the cursor goes
// back to the start of the field.
void Console::showHexField(uint8_t startColumn, uint32_t value) {
    uint8_t row = row_;
    selectColour(ColourBlink);
    putChar(LeftMarker);
    printValue(value);
    selectColour(ColourBlink);
    putChar(RightMarker);
    setCursor(startColumn, row);
}

// Blanks take the place of the markers; the digits stay shown and the
// cursor ends just after the field.
void Console::closeHexField(uint8_t startColumn, uint32_t value) {
    column_ = startColumn;
    putChar(Space);
    printValue(value);
    putChar(Space);
}

HexEntry Console::enterHex() {
    uint8_t startColumn = column_;
    uint32_t value = 0;
    for (;;) {
        showHexField(startColumn, value);
        const HexFieldAction* action = nullptr;
        uint8_t key = 0, digit = 0;
        do {  // keys that neither the table nor the digits know are ignored
            key = readKeyUpper();
            action = dispatchKey(key, HexFieldKeys);
        } while (!action && !hexDigitValue(key, digit));
        if (!action) {
            value = ((value << 4) | digit) & AddressMask;
            continue;
        }
        switch (*action) {
        case HexFieldAction::Accept:
        case HexFieldAction::Cancel:
            closeHexField(startColumn, value);
            return HexEntry{value, *action == HexFieldAction::Accept};
        case HexFieldAction::Clear: value = 0; break;
        case HexFieldAction::DropDigit: value >>= 4; break;
        }
    }
}

}  // namespace quil
