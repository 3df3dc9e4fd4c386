#pragma once
// The hex lexing shared by the Intel Hex, Motorola S and hex-text readers:
// one character as a hex digit, two characters as a byte. Inline, so that
// the readers' per-character path is a buffer access, one table load and one
// test.
#include <stdint.h>
#include "store/file_layer.h"

namespace quil {

// The value of every character as a hex digit, the console's hexDigitValue
// rule ("0"-"9", "A"-"F", "a"-"f") laid out as a table; NotHexDigit marks
// every other character.
inline constexpr uint8_t NotHexDigit = 0xFF;

struct HexDigitTable {
    uint8_t values[256];
};

constexpr HexDigitTable makeHexDigitTable() {
    HexDigitTable table{};
    for (int c = 0; c < 256; ++c) table.values[c] = NotHexDigit;
    for (int c = '0'; c <= '9'; ++c) table.values[c] = uint8_t(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) {
        table.values[c] = uint8_t(c - 'A' + 10);
        table.values[c + ('a' - 'A')] = uint8_t(c - 'A' + 10);
    }
    return table;
}

inline constexpr HexDigitTable HexDigits = makeHexDigitTable();

// Reads one character; false at the end of the file or when it is not a hex
// digit. The character is consumed in every case.
inline bool lexHexDigit(FileLayer& files, uint8_t& value) {
    uint8_t character;
    if (!files.readFileByte(character)) return false;
    uint8_t digit = HexDigits.values[character];
    if (digit == NotHexDigit) return false;
    value = digit;
    return true;
}

// Two digits, high first. A failed first digit has consumed one character,
// a failed second digit both.
inline bool lexHexByte(FileLayer& files, uint8_t& value) {
    uint8_t high, low;
    if (!lexHexDigit(files, high) || !lexHexDigit(files, low)) return false;
    value = uint8_t((high << 4) | low);
    return true;
}

}  // namespace quil
