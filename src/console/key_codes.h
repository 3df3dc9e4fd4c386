#pragma once
// KeyCode: one byte per key press. An ordinary key is its character; an
// extended key (DOS: 0x00, then the scan code) is its scan code with bit 7 set.
#include <stdint.h>

namespace quil {

inline constexpr uint8_t KeyHome = 0xC7;
inline constexpr uint8_t KeyUp = 0xC8;
inline constexpr uint8_t KeyPgUp = 0xC9;
inline constexpr uint8_t KeyLeft = 0xCB;
inline constexpr uint8_t KeyRight = 0xCD;
inline constexpr uint8_t KeyEnd = 0xCF;
inline constexpr uint8_t KeyDown = 0xD0;
inline constexpr uint8_t KeyPgDn = 0xD1;
inline constexpr uint8_t KeyCtrlLeft = 0xF3;
inline constexpr uint8_t KeyCtrlRight = 0xF4;
inline constexpr uint8_t KeyEnter = 0x0D;
inline constexpr uint8_t KeyEsc = 0x1B;
inline constexpr uint8_t KeyBackspace = 0x08;

inline constexpr uint8_t KeyTableEnd = 0x7E;  // "~" ends every key table

// One entry of a KeyTable: a key code and the action bound to it. A table is
// an array of entries whose last one has the code KeyTableEnd.
template <typename Action>
struct KeyBinding {
    uint8_t code;
    Action action;
};

// Looks the code up in the table, first entry first, and hands back the
// action bound to it, or nullptr when the table holds no entry for the code
// (the caller then goes on with its own handling of the same code).
template <typename Action>
const Action* dispatchKey(uint8_t code, const KeyBinding<Action>* table) {
    for (; table->code != KeyTableEnd; ++table) {
        if (table->code == code) return &table->action;
    }
    return nullptr;
}

}  // namespace quil
