#pragma once
// The hex lexing shared by the Intel Hex, Motorola S and hex-text readers:
// one character as a hex digit, two characters as a byte, a run of bytes,
// all read through an InputCursor. Inline, so that the readers'
// per-character path is a buffer access, one table load and one test.
#include <stdint.h>
#include "base/characters.h"
#include "formats/input_cursor.h"

namespace quil {

// Reads one character; false at the end of the file or when it is not a
// hex digit. The character is consumed in every case.
inline bool lexHexDigit(InputCursor& input, uint8_t& value) {
    uint8_t character;
    return input.readFileByte(character) && hexDigitValue(character, value);
}

// Two digits, high first. A failed first digit has consumed one character,
// a failed second digit both.
inline bool lexHexByte(InputCursor& input, uint8_t& value) {
    uint8_t high, low;
    if (!lexHexDigit(input, high) || !lexHexDigit(input, low)) return false;
    value = uint8_t((high << 4) | low);
    return true;
}

// lexHexByte for a cursor with at least two characters buffered: the same
// result and the same characters consumed, without testing for the end of
// the buffer before each character.
inline bool lexBufferedHexByte(InputCursor& input, uint8_t& value) {
    const uint8_t* characters = input.unread();
    uint8_t high = HexDigits.values[characters[0]];
    if (high == NotHexDigit) {
        input.skip(1);
        return false;
    }
    input.skip(2);
    uint8_t low = HexDigits.values[characters[1]];
    if (low == NotHexDigit) return false;
    value = uint8_t((high << 4) | low);
    return true;
}

// Reads `count` bytes with lexHexByte into `destination` and adds them to
// `sum`; false at the first byte that fails (the bytes before it are kept
// and summed). When all the characters the bytes need are buffered, the
// faster lexBufferedHexByte reads them.
//
// The loop works on local copies of the cursor and the sum: as far as the
// compiler knows, a store into `destination` might change any object in
// memory, so it would otherwise reload and store them around every byte.
inline bool lexHexBytes(InputCursor& input, uint8_t* destination, uint16_t count, uint8_t& sum) {
    InputCursor cursor = input;
    uint8_t total = sum;
    uint16_t read = 0;
    uint8_t byte;
    if (cursor.buffered() / 2 >= count) {
        while (read < count && lexBufferedHexByte(cursor, byte)) {
            total = uint8_t(total + byte);
            destination[read++] = byte;
        }
    } else {
        while (read < count && lexHexByte(cursor, byte)) {
            total = uint8_t(total + byte);
            destination[read++] = byte;
        }
    }
    input = cursor;
    sum = total;
    return read == count;
}

}  // namespace quil
