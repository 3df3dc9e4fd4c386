#pragma once
// DOS direct console input (function 06h) over a key source: a key with a
// character is delivered as that character; an extended key as 00h and, at
// the next call, its scan code, which is kept until then.
#include <stdint.h>

#include "pc/key_source.h"

namespace quil::pc {

class DosKeyboard {
public:
    explicit DosKeyboard(KeySource& keys) : keys_(keys) {}

    bool directInput(uint8_t& character);

private:
    KeySource& keys_;
    bool scanPending_ = false;
    uint8_t pendingScan_ = 0;
};

}  // namespace quil::pc
