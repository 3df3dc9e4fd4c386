// The hex lexing shared by the Intel Hex, Motorola S and hex-text readers:
// one hex digit, one byte of two digits (which feeds recordSum), and a run of
// bytes for the body of a record.
#include "formats/loader.h"

#include "console/console.h"
#include "store/file_layer.h"

namespace quil {

bool Loader::readHexDigit(uint8_t& value) {
    uint8_t character;
    if (!files_.readFileByte(character)) return false;
    return Console::hexDigitValue(character, value);
}

bool Loader::readHexByte(uint8_t& value) {
    uint8_t high, low;
    if (!readHexDigit(high) || !readHexDigit(low)) return false;
    value = uint8_t((high << 4) | low);
    recordSum = uint8_t(recordSum + value);
    return true;
}

bool Loader::readHexBytes(uint8_t* destination, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
        if (!readHexByte(destination[i])) return false;
    }
    return true;
}

}  // namespace quil
