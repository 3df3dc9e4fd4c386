#pragma once
// The labels that a chip picture inserts: pin count, memory size, data
// lines and the chip's first and last address. Each prints at the cursor in
// the colour in force and leaves the cursor after its last character.
#include <stdint.h>
#include "base/setup_record.h"

namespace quil {

class Console;

// Label numbers as they follow the byte 2 in a picture program.
inline constexpr uint8_t LabelPins = 0;   // 2 cells
inline constexpr uint8_t LabelSize = 1;   // 4 cells
inline constexpr uint8_t LabelBits = 2;   // 6 cells
inline constexpr uint8_t LabelFirst = 3;  // 6 cells
inline constexpr uint8_t LabelLast = 4;   // 6 cells
inline constexpr uint8_t LabelCount = 5;

// What a label needs to know about the chip being drawn.
struct LabelContext {
    Console& console;
    const SetupRecord& setup;
    uint32_t chipSize;
    uint8_t chipIndex;
};

using LabelRoutine = void (*)(const LabelContext&);

void labelPins(const LabelContext& context);
void labelSize(const LabelContext& context);
void labelBits(const LabelContext& context);
void labelFirst(const LabelContext& context);
void labelLast(const LabelContext& context);

}  // namespace quil
