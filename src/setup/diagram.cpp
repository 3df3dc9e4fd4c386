#include "setup/diagram.h"

#include "console/console.h"
#include "setup/chip_layout.h"
#include "setup/pictures.h"

namespace quil {

namespace {

// Layout of the diagram in window cells.
constexpr uint8_t SelectColumn = 4;
constexpr uint8_t SelectRow = 11;
constexpr uint8_t SelectTextColumn = 5;
constexpr uint8_t SelectTextRow = 13;
constexpr uint8_t ChipPitch = 12;  // columns from one chip to the next
constexpr uint8_t FirstArrowColumn = 13;
constexpr uint8_t ArrowRow = 11;
constexpr uint8_t FirstChipColumn = 15;
constexpr uint8_t ChipTopRow = 8;
constexpr uint8_t ChipBottomRow = 17;
constexpr uint8_t EraseLastColumn = 61;  // just left of the port's line
constexpr uint8_t UpArrowColumn = 22;    // chip 0's up arrow (cell 7)
constexpr uint8_t DownArrowCell = 2;     // the down arrow's cell within a chip
constexpr uint8_t JoinRow = 18;          // full blocks under the arrows
constexpr uint8_t LineRow = 19;          // the upper half blocks
constexpr uint8_t PortLineColumn = 68;
constexpr uint8_t PortLineTopRow = 12;
constexpr uint8_t PortColumn = 64;
constexpr uint8_t PortRow = 8;

constexpr uint8_t FullBlock = 0xDB;
constexpr uint8_t UpperHalfBlock = 0xDF;
constexpr uint8_t Blank = 0x20;

// Cells along a row, from `first` to `last` inclusive, in the colour in force.
void putRun(Console& console, uint8_t character, uint8_t first, uint8_t last, uint8_t row) {
    for (uint8_t column = first; column <= last; ++column) console.putCell(character, column, row);
}

}  // namespace

void SetupDiagram::drawDiagram() {
    const SetupRecord& setup = setups_.liveSetup;
    drawPicture(selectPictureFor(setup.romType), SelectColumn, SelectRow, 0);
    console_.setCursor(SelectTextColumn, SelectTextRow);
    console_.printText(QUIL_NORMAL "SELECT~");

    const uint8_t chipCount = chipCountOf(setup.setSplit);
    for (uint8_t chip = 0; chip < chipCount; ++chip) {
        drawPicture(ArrowPicture, uint8_t(FirstArrowColumn + ChipPitch * chip), ArrowRow, chip);
        drawPicture(ChipPicture, uint8_t(FirstChipColumn + ChipPitch * chip), ChipTopRow, chip);
    }
    eraseRightOfChips(chipCount);
    drawConnectingLine(chipCount);
    drawPicture(PortPicture, PortColumn, PortRow, 0);
}

// Blanks what a larger arrangement drawn before left right of the last chip.
void SetupDiagram::eraseRightOfChips(uint8_t chipCount) {
    console_.selectColour(ColourNormal);
    const uint8_t first = uint8_t(FirstArrowColumn + ChipPitch * chipCount);
    for (uint8_t row = ChipTopRow; row <= ChipBottomRow; ++row) putRun(console_, Blank, first, EraseLastColumn, row);
}

// From each chip's up arrow to the next chip's down arrow, then from the
// last chip's up arrow along the bottom and up into the port.
void SetupDiagram::drawConnectingLine(uint8_t chipCount) {
    console_.selectColour(ColourNormal);
    for (uint8_t chip = 0; chip + 1 < chipCount; ++chip) {
        const uint8_t up = uint8_t(UpArrowColumn + ChipPitch * chip);
        const uint8_t nextDown = uint8_t(FirstChipColumn + ChipPitch * (chip + 1) + DownArrowCell);
        console_.putCell(FullBlock, up, JoinRow);
        console_.putCell(FullBlock, nextDown, JoinRow);
        putRun(console_, UpperHalfBlock, up, uint8_t(up + 7), LineRow);
        putRun(console_, Blank, uint8_t(up + 8), uint8_t(up + 11), LineRow);
    }
    const uint8_t last = uint8_t(UpArrowColumn + ChipPitch * (chipCount - 1));
    console_.putCell(FullBlock, last, JoinRow);
    putRun(console_, Blank, uint8_t(last + 1), PortLineColumn - 1, JoinRow);
    putRun(console_, UpperHalfBlock, last, PortLineColumn, LineRow);
    for (uint8_t row = PortLineTopRow; row <= JoinRow; ++row) console_.putCell(FullBlock, PortLineColumn, row);
}

}  // namespace quil
