#pragma once
// Where the PC's screen lands on the terminal. The program puts its 80 x 25
// window in the middle of the screen the BIOS reports; the terminal shows
// that screen so that the window's middle is the terminal's middle, which is
// cell for cell the same when the terminal has the BIOS size, and keeps the
// window centred when the terminal was resized since.
#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace quil::host {

inline constexpr uint16_t PcWindowColumns = 80;
inline constexpr uint16_t PcWindowRows = 25;

struct CellPosition {
    uint16_t column;
    uint16_t row;
};

// The top-left cell of the 80 x 25 window on a PC screen of this size, as
// the program computes it (0 where the screen is smaller than the window).
CellPosition pcWindowOrigin(uint16_t columns, uint16_t rows);

// Fills `frame` (terminalColumns x terminalRows cells) with the part of the
// PC screen `video` (columns x rows cells) that the terminal shows; cells
// beyond the PC screen are blank (0). With `windowAtTop` the window's first
// row is the terminal's first (a terminal one row short of the window shows
// all of it but its last row).
void composeTerminalFrame(const uint16_t* video, uint16_t columns, uint16_t rows, uint16_t terminalColumns,
                          uint16_t terminalRows, std::vector<uint16_t>& frame, bool windowAtTop = false);

// Whether the window's last row on this PC screen holds nothing but frame
// characters (box drawing, blocks) and blanks, so that a terminal of 24 rows
// may leave it out.
bool lastWindowRowIsFrame(const uint16_t* video, uint16_t columns, uint16_t rows);

}  // namespace quil::host
