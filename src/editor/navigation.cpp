// Moving the byte cursor: single steps that scroll the page by a row when
// the cursor leaves it, the multi-byte moves made of them, Home, End, and
// the go-to-address field, which takes addresses as the dump shows them.
#include "editor/editor.h"

#include "console/console.h"

namespace quil {

namespace {

// The go-to field opens over the cursor address field, its left marker one
// column before the digits.
constexpr uint8_t GoToColumn = 17;
constexpr uint8_t GoToRow = 20;
constexpr ImageAddress BlockStartMask = ~ImageAddress(DumpBytes - 1);

}  // namespace

// Any step, even one that cannot move, starts a new pair of hex digits.
void Editor::stepForward() {
    const ImageAddress next = state_.cursorAddress + 1;
    if (next != host_.imageSize()) {
        state_.cursorAddress = next;
        if (next >= state_.pageTop + DumpBytes) state_.pageTop += DumpRowBytes;
    }
    state_.nibbleCount = 0;
}

void Editor::stepBack() {
    if (state_.cursorAddress != 0) {
        --state_.cursorAddress;
        if (state_.cursorAddress < state_.pageTop) state_.pageTop -= DumpRowBytes;
    }
    state_.nibbleCount = 0;
}

// Repeated single steps: a move stops short at either end of the image and
// the page scrolls only as far as the cursor forces it.
void Editor::stepForwardTimes(uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) stepForward();
}

void Editor::stepBackTimes(uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) stepBack();
}

void Editor::goHome() {
    state_.cursorAddress = 0;
    state_.pageTop = 0;
    state_.nibbleCount = 0;
}

// The last byte, as the last byte of the last row.
void Editor::goEnd() {
    state_.cursorAddress = host_.imageSize() - 1;
    state_.pageTop = host_.imageSize() - DumpBytes;
    state_.nibbleCount = 0;
}

// The field starts at 000000; a cancelled field changes nothing. The mode,
// the mark and the digit count stay as they are.
void Editor::goToAddress() {
    console_.setCursor(GoToColumn, GoToRow);
    const HexEntry entry = console_.enterHex();
    if (!entry.accepted) return;
    ImageAddress address = imageAddressOfFileAddress(entry.value & AddressMask);
    if (address >= host_.imageSize()) address = host_.imageSize() - 1;
    placeCursor(address);
}

// Intel and Motorola files number their bytes from the Offset on; an
// address below the Offset is taken as the first byte.
ImageAddress Editor::imageAddressOfFileAddress(ImageAddress value) const {
    const uint8_t fileType = host_.liveSetup().fileType;
    if (fileType != FileIntel && fileType != FileMotorola) return value;
    const ImageAddress offset = host_.liveSetup().offsetValue();
    return value < offset ? 0 : value - offset;
}

// The cursor on the address, the page on the 256-byte block that holds it.
void Editor::placeCursor(ImageAddress address) {
    state_.cursorAddress = address;
    state_.pageTop = address & BlockStartMask;
}

}  // namespace quil
