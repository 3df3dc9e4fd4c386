#pragma once
// The PC's keys on Linux: the terminal's keys, decoded to PC key codes.
//
// Without a terminal (no /dev/tty: a run from a script or a service) there
// are no keys. So that such a run ends instead of waiting for ever, a wait
// for a key (idle) is answered with Esc, the key that cancels or leaves
// every full-screen part of the program. Polls that do not wait still find
// nothing, so draining the keyboard never loops.
#include <stdint.h>

#include "pc/key_source.h"

namespace quil::host {

class Terminal;

class TerminalKeys final : public pc::KeySource {
public:
    static constexpr uint8_t Escape = 0x1B;
    static constexpr int IdleMilliseconds = 50;

    explicit TerminalKeys(Terminal& terminal) : terminal_(terminal) {}

    bool takeKey(uint8_t& character, uint8_t& scanCode) override;
    // The program waits for a key: returns when one may have arrived, or
    // after IdleMilliseconds, without spinning the processor.
    void idle();

private:
    Terminal& terminal_;
    bool escapeDue_ = false;
};

}  // namespace quil::host
