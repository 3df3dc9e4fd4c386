// Key presses as one-byte key codes: an ordinary key is its character, an
// extended key (DOS hands over 0x00 and then the scan code) its scan code
// with bit 7 set.
#include "console/console.h"

namespace quil {

namespace {
constexpr uint8_t ExtendedKeyLead = 0x00;
constexpr uint8_t ExtendedKeyBit = 0x80;
}  // namespace

bool Console::pollKey(uint8_t& code) {
    uint8_t character = 0;
    if (!machine_.dosDirectInput(character)) return false;
    if (character != ExtendedKeyLead) {
        code = character;
        return true;
    }
    uint8_t scanCode = 0;
    if (!machine_.dosDirectInput(scanCode)) return false;  // a lead byte without its scan code
    code = uint8_t(scanCode | ExtendedKeyBit);
    return true;
}

uint8_t Console::readKey() {
    uint8_t code = 0;
    while (!pollKey(code)) machine_.dosIdle();
    return code;
}

uint8_t Console::readKeyUpper() { return toUpper(readKey()); }

}  // namespace quil
