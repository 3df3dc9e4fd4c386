#pragma once
// How the emulated chips of each set x split arrangement are numbered: how
// many chips the diagram draws, and for each chip the set it belongs to
// (which places its address range) and the data lines it carries.
#include <stdint.h>

namespace quil {

inline constexpr uint8_t MaxChips = 4;

struct ChipPlace {
    uint8_t setNumber;      // k: the chip's range starts k chip sizes past the Offset
    const char* dataLines;  // six characters, following the "D" of the picture
};

// Number of chips drawn for a SetSplit code (1, 2 or 4).
uint8_t chipCountOf(uint8_t setSplit);

// The place of chip `chipIndex` (0 to chipCountOf - 1) of a SetSplit code.
const ChipPlace& chipPlaceOf(uint8_t setSplit, uint8_t chipIndex);

}  // namespace quil
