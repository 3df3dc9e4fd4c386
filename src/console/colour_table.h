#pragma once
// ColourTable: eight text attributes (slots 0-7, chosen by the selector bytes
// 0xF8-0xFF) and nine frame characters (slots 8-16), colour and mono variant.
#include <stdint.h>

namespace quil {

inline constexpr uint8_t ColourNormal = 0;
inline constexpr uint8_t ColourHotkey = 1;
inline constexpr uint8_t ColourChosen = 2;
inline constexpr uint8_t ColourBlink = 3;
inline constexpr uint8_t ColourData = 4;
inline constexpr uint8_t ColourCursor = 5;
inline constexpr uint8_t ColourTitle = 6;
inline constexpr uint8_t ColourFrame = 7;
inline constexpr uint8_t FrameTop = 8;
inline constexpr uint8_t FrameBottom = 9;
inline constexpr uint8_t FrameSide = 10;
inline constexpr uint8_t FrameTopLeft = 11;
inline constexpr uint8_t FrameTopRight = 12;
inline constexpr uint8_t FrameBottomRight = 13;
inline constexpr uint8_t FrameBottomLeft = 14;
inline constexpr uint8_t DividerLeft = 15;
inline constexpr uint8_t DividerRight = 16;
inline constexpr uint8_t ColourTableSize = 17;

struct ColourTable {
    uint8_t slots[ColourTableSize];
};

extern const ColourTable ColourTableColour;
extern const ColourTable ColourTableMono;

}  // namespace quil
