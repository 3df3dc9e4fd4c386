// Starting and ending the modes, and the two entry modes: Hex Entry shifts
// each typed digit into the cursor byte and moves on after two; Text Entry
// stores each typed character as it is and moves on.
#include "editor/editor.h"

#include "console/console.h"
#include "store/page_buffer.h"

namespace quil {

namespace {

// Each mode's marker, two columns left of its label in the help panel:
// rows 17 (Hex Entry) to 20 (Copy).
constexpr uint8_t MarkerColumn = 30;
constexpr uint8_t HexEntryMarkerRow = 17;
constexpr uint8_t CopyMarkerRow = 20;
// clang-format off
constexpr char HexEntryMarker[] = "\x1E" "\x11" QUIL_BLINK "\x10" "~~";
constexpr char TextEntryMarker[] = "\x1E" "\x12" QUIL_BLINK "\x10" "~~";
constexpr char FillMarker[] = "\x1E" "\x13" QUIL_BLINK "\x10" "~~";
constexpr char CopyMarker[] = "\x1E" "\x14" QUIL_BLINK "\x10" "~~";
// clang-format on

constexpr uint8_t Blank = 0x20;
constexpr uint8_t DigitsPerByte = 2;

PlacedText markerOf(uint8_t mode) {
    switch (mode) {
    case EditorMode::HexEntry: return HexEntryMarker;
    case EditorMode::TextEntry: return TextEntryMarker;
    case EditorMode::Fill: return FillMarker;
    default: return CopyMarker;
    }
}

}  // namespace

// Started from Browse only. Hex Entry starts a new digit pair; Fill and
// Copy mark the cursor byte as their first point.
void Editor::startMode(uint8_t mode) {
    state_.editorMode = mode;
    console_.printPlaced(markerOf(mode));
    if (mode == EditorMode::HexEntry) state_.nibbleCount = 0;
    if (mode & EditorMode::BlockModes) markPoint();
}

// Everything written in the mode stays written; the mark goes, and the
// next redraw takes its highlight away.
void Editor::endMode() {
    state_.clearMark();
    state_.editorMode = EditorMode::Browse;
    console_.selectColour(ColourNormal);
    for (uint8_t row = HexEntryMarkerRow; row <= CopyMarkerRow; ++row) {
        console_.putCell(Blank, MarkerColumn, row);
    }
}

// The byte's old low digit becomes its high digit, the typed one its low
// digit; each digit is written at once.
void Editor::typeHexDigit(uint8_t digit) {
    const ImageAddress address = state_.cursorAddress;
    const uint8_t value = uint8_t(uint8_t(pages_.readImageByte(address) << 4) | digit);
    pages_.writeImageByte(address, value);
    if (++state_.nibbleCount == DigitsPerByte) stepForward();
}

// Stored exactly as typed: Text Entry keeps lower case.
void Editor::typeTextChar(uint8_t character) {
    pages_.writeImageByte(state_.cursorAddress, character);
    stepForward();
}

}  // namespace quil
