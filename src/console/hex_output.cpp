// Upper-case hexadecimal output, most significant digit first, in the
// colour in force (printValue alone chooses one), and image addresses shown
// the way the input file numbers them.
#include "console/console.h"

namespace quil {

void Console::printHexDigit(uint8_t value) {
    value &= 0x0F;
    putChar(uint8_t(value <= 9 ? 0x30 + value : 0x37 + value));
}

void Console::printHexByte(uint8_t value) {
    printHexDigit(uint8_t(value >> 4));
    printHexDigit(value);
}

void Console::printHexWord(uint16_t value) {
    printHexByte(uint8_t(value >> 8));
    printHexByte(uint8_t(value));
}

void Console::printHex24(ImageAddress value) {
    printHexByte(uint8_t(value >> 16));
    printHexWord(uint16_t(value));
}

void Console::printValue(ImageAddress value) {
    selectColour(ColourNormal);
    printHex24(value);
}

// Intel and Motorola files number their bytes by load address, which is the
// image address plus the Offset; hex-text and binary files by image address.
void Console::printFileAddress(ImageAddress address) {
    uint8_t fileType = setups_.liveSetup.fileType;
    if (fileType == FileIntel || fileType == FileMotorola) {
        address = (address + setups_.liveSetup.offsetValue()) & AddressMask;
    }
    printHex24(address);
}

}  // namespace quil
