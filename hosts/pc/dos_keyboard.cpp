/*
 * Takes a new key only when no scan code is held over, so the two bytes of an extended key come
 * out in succession.
 */
#include "pc/dos_keyboard.h"

namespace quil::pc {

bool DosKeyboard::directInput(uint8_t& character) {
    if (scanPending_) {
        scanPending_ = false;
        character = pendingScan_;
        return true;
    }
    uint8_t ascii = 0, scan = 0;
    if (!keys_.takeKey(ascii, scan)) return false;
    if (ascii == 0) {
        scanPending_ = true;
        pendingScan_ = scan;
    }
    character = ascii;
    return true;
}

}  // namespace quil::pc
