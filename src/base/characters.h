#pragma once
// The two character rules the whole program shares: upper case for the
// letters a to z only, and the hex digits "0"-"9", "A"-"F", "a"-"f", written
// once as a table that the keyboard and the readers both look up.
#include <stdint.h>

namespace quil {

inline constexpr uint8_t toUpper(uint8_t code) { return (code >= 0x61 && code <= 0x7A) ? uint8_t(code - 0x20) : code; }

// The value of every character as a hex digit; NotHexDigit for the others.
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

// False, with `value` untouched, for a character that is no hex digit.
inline bool hexDigitValue(uint8_t code, uint8_t& value) {
    uint8_t digit = HexDigits.values[code];
    if (digit == NotHexDigit) return false;
    value = digit;
    return true;
}

}  // namespace quil
