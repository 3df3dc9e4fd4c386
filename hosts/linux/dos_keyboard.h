#pragma once
// DOS direct console input (function 06h) over the terminal's keys: a key
// with a character is delivered as that character; an extended key as 00h
// and, at the next call, its scan code, which is kept until then.
//
// Without a terminal (no /dev/tty: a run from a script or a service) there
// are no keys. So that such a run ends instead of waiting for ever, a wait
// for a key (idle) is answered with Esc, the key that cancels or leaves
// every full-screen part of the program. Polls that do not wait still find
// nothing, so draining the keyboard never loops.
#include <stdint.h>

namespace quil::host {

class Terminal;

class DosKeyboard {
public:
    static constexpr uint8_t Escape = 0x1B;
    static constexpr int IdleMilliseconds = 50;

    explicit DosKeyboard(Terminal& terminal) : terminal_(terminal) {}

    bool directInput(uint8_t& character);
    // The program waits for a key: returns when one may have arrived, or
    // after IdleMilliseconds, without spinning the processor.
    void idle();

private:
    Terminal& terminal_;
    bool scanPending_ = false;
    uint8_t pendingScan_ = 0;
    bool escapeDue_ = false;
};

}  // namespace quil::host
