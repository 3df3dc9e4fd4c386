// Placing the PC screen on the terminal.
#include "linux/screen_layout.h"

namespace quil::host {
namespace {

// The window's top-left cell, unclamped: the program's own arithmetic.
int windowLeft(int columns) { return columns / 2 - PcWindowColumns / 2; }
// One is taken off before halving: 25 rows give 24 / 2 - 12 = 0 and 50 give 12. With 24 rows the
// result is -1, which composeTerminalFrame uses as it is.
int windowTop(int rows) { return (rows - 1) / 2 - PcWindowRows / 2; }

}  // namespace

CellPosition pcWindowOrigin(uint16_t columns, uint16_t rows) {
    const int left = windowLeft(columns);
    const int top = windowTop(rows);
    return CellPosition{uint16_t(left < 0 ? 0 : left), uint16_t(top < 0 ? 0 : top)};
}

void composeTerminalFrame(const uint16_t* video, uint16_t columns, uint16_t rows, uint16_t terminalColumns,
                          uint16_t terminalRows, std::vector<uint16_t>& frame, bool windowAtTop) {
    frame.assign(size_t(terminalColumns) * terminalRows, 0);
    // Terminal cell (x, y) shows PC cell (x - shiftX, y - shiftY).
    const int shiftX = windowLeft(terminalColumns) - windowLeft(columns);
    // For a 25-row PC screen on a 24-row terminal, centring gives a shift of -1 and would cut off
    // the window's first row. With windowAtTop the shift is 0, so the last row falls away instead.
    const int shiftY = (windowAtTop ? 0 : windowTop(terminalRows)) - windowTop(rows);
    for (int y = 0; y < terminalRows; ++y) {
        const int row = y - shiftY;
        if (row < 0 || row >= rows) continue;
        for (int x = 0; x < terminalColumns; ++x) {
            const int column = x - shiftX;
            if (column < 0 || column >= columns) continue;
            frame[size_t(y) * terminalColumns + x] = video[size_t(row) * columns + column];
        }
    }
}

bool lastWindowRowIsFrame(const uint16_t* video, uint16_t columns, uint16_t rows) {
    const CellPosition origin = pcWindowOrigin(columns, rows);
    const int row = origin.row + PcWindowRows - 1;
    // The window's last row lies below the PC screen here, so leaving it out loses nothing.
    if (row >= rows) return true;
    for (int column = origin.column; column < origin.column + PcWindowColumns && column < columns; ++column) {
        // The low byte of a cell is its character and the high byte its colours: 0x1FC4 gives
        // 0xC4, a frame character.
        const uint8_t character = uint8_t(video[size_t(row) * columns + column]);
        const bool blank = character == 0x00 || character == 0x20 || character == 0xFF;
        const bool frame = character >= 0xB3 && character <= 0xDF;  // box drawing and blocks
        if (!blank && !frame) return false;
    }
    return true;
}

}  // namespace quil::host
