#pragma once
// ConsoleText: bytes up to the end mark "~"; 0x60 (grave accent) is the
// new-line code, output as CR LF; 0xF8 to 0xFF select ColourTable slots 0-7.
// PlacedText: entries of column byte, row byte and a ConsoleText, ended by
// one more "~" where the next column would stand.
#include <stdint.h>

namespace quil {

using ConsoleText = const char*;
using PlacedText = const char*;

inline constexpr uint8_t TextEnd = 0x7E;      // "~"
inline constexpr uint8_t TextNewLine = 0x60;  // "`"
inline constexpr uint8_t TextFirstSelector = 0xF8;

// Colour selectors, for building texts: "\xF9" "R" "\xF8" "OM:~".
#define QUIL_NORMAL "\xF8"
#define QUIL_HOTKEY "\xF9"
#define QUIL_CHOSEN "\xFA"
#define QUIL_BLINK "\xFB"
#define QUIL_DATA "\xFC"
#define QUIL_CURSOR "\xFD"
#define QUIL_TITLE "\xFE"
#define QUIL_FRAME "\xFF"

}  // namespace quil
