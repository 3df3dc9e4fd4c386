/*
 * Polls hand out the Esc that idle() left due before asking the terminal, so a wait without a
 * terminal yields one Esc and later polls nothing.
 */
#include "linux/terminal_keys.h"

#include "linux/terminal.h"

namespace quil::host {

bool TerminalKeys::takeKey(uint8_t& character, uint8_t& scanCode) {
    if (escapeDue_) {
        escapeDue_ = false;
        character = Escape;
        scanCode = 0;
        return true;
    }
    return terminal_.available() && terminal_.readKey(character, scanCode);
}

void TerminalKeys::idle() {
    if (terminal_.available()) {
        terminal_.waitForInput(IdleMilliseconds);
    } else {
        escapeDue_ = true;
    }
}

}  // namespace quil::host
