/*
 * Feeds the program's key reads from the terminal; a kept scan code goes out before a due Esc, and
 * both before a new key.
 */
#include "linux/dos_keyboard.h"

#include "linux/terminal.h"

namespace quil::host {

bool DosKeyboard::directInput(uint8_t& character) {
    if (scanPending_) {
        scanPending_ = false;
        character = pendingScan_;
        return true;
    }
    if (escapeDue_) {
        escapeDue_ = false;
        character = Escape;
        return true;
    }
    uint8_t ascii = 0, scan = 0;
    if (!terminal_.available() || !terminal_.readKey(ascii, scan)) return false;
    if (ascii == 0) {
        // A key read as (0, 48h) gives 00h now and 48h next.
        scanPending_ = true;
        pendingScan_ = scan;
    }
    character = ascii;
    return true;
}

void DosKeyboard::idle() {
    if (terminal_.available()) {
        terminal_.waitForInput(IdleMilliseconds);
    } else {
        escapeDue_ = true;
    }
}

}  // namespace quil::host
