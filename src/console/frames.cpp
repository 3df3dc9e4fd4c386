// Filled frames and the divider lines drawn across them, with the frame
// characters of the ColourTable variant in force.
#include "console/console.h"

namespace quil {

namespace {
constexpr uint8_t Space = 0x20;
constexpr uint8_t HorizontalLine = 0xC4;  // the same in both variants
}  // namespace

// The inner sizes leave out the border: left 7 with innerWidth 64 puts the right side in column
// 72. putCell does not move the cursor.
void Console::drawFrame(uint8_t left, uint8_t top, uint8_t innerWidth, uint8_t innerHeight) {
    uint8_t right = uint8_t(left + innerWidth + 1);
    uint8_t bottom = uint8_t(top + innerHeight + 1);
    selectColour(ColourFrame);
    // Both loops test for the end after drawing, because a uint8_t counter could never pass a
    // limit of 255.
    for (uint8_t row = top;; ++row) {
        for (uint8_t column = left;; ++column) {
            // Slot 0 stands for the interior, which is filled with blanks.
            uint8_t slot = 0;
            // Corner cells count as sides here and get their own characters after the loops.
            if (column == left || column == right) {
                slot = FrameSide;
            } else if (row == top) {
                slot = FrameTop;
            } else if (row == bottom) {
                slot = FrameBottom;
            }
            putCell(slot ? table_.slots[slot] : Space, column, row);
            if (column == right) break;
        }
        if (row == bottom) break;
    }
    putCell(table_.slots[FrameTopLeft], left, top);
    putCell(table_.slots[FrameTopRight], right, top);
    putCell(table_.slots[FrameBottomRight], right, bottom);
    putCell(table_.slots[FrameBottomLeft], left, bottom);
}

// Uses the colour in force. Given a frame's left column and inner width, both end pieces land on
// the frame's sides.
void Console::drawDivider(uint8_t column, uint8_t row, uint8_t length) {
    setCursor(column, row);
    putChar(table_.slots[DividerLeft]);
    for (uint8_t i = 0; i < length; ++i) putChar(HorizontalLine);
    putChar(table_.slots[DividerRight]);
}

}  // namespace quil
