#pragma once
// Where the PC's keys come from: a queue of a test's keys, or the terminal.
// A key is its character and scan code as the keyboard BIOS gives them; an
// extended key (an arrow, Home, ...) has the character 0.
#include <stdint.h>

namespace quil::pc {

class KeySource {
public:
    // The next key, without waiting; false when none is waiting.
    virtual bool takeKey(uint8_t& character, uint8_t& scanCode) = 0;

protected:
    ~KeySource() = default;
};

}  // namespace quil::pc
