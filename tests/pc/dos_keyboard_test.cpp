// DOS direct console input over a key source: an extended key comes as 00h
// and then its scan code, whatever keys wait behind it.
#include "pc/dos_keyboard.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

namespace quil::pc {
namespace {

class ScriptedKeys final : public KeySource {
public:
    std::deque<std::pair<uint8_t, uint8_t>> keys;  // character, scan code
    bool takeKey(uint8_t& character, uint8_t& scanCode) override {
        if (keys.empty()) return false;
        character = keys.front().first;
        scanCode = keys.front().second;
        keys.pop_front();
        return true;
    }
};

std::vector<int> drain(DosKeyboard& keyboard, int polls) {
    std::vector<int> bytes;
    for (int i = 0; i < polls; ++i) {
        uint8_t byte = 0;
        bytes.push_back(keyboard.directInput(byte) ? byte : -1);
    }
    return bytes;
}

TEST(DosKeyboard, AnExtendedKeyIsZeroThenItsScanCode) {
    ScriptedKeys keys;
    DosKeyboard keyboard(keys);
    keys.keys = {{'a', 0x1E}, {0x00, 0x48}, {0x00, 0x50}, {0x1B, 0x01}};  // a, Up, Down, Esc
    EXPECT_EQ(drain(keyboard, 7), (std::vector<int>{'a', 0x00, 0x48, 0x00, 0x50, 0x1B, -1}));
}

TEST(DosKeyboard, TheScanCodeWaitsForTheNextCall) {
    ScriptedKeys keys;
    DosKeyboard keyboard(keys);
    keys.keys = {{0x00, 0x47}};  // Home
    EXPECT_EQ(drain(keyboard, 1), std::vector<int>{0x00});
    keys.keys = {{'x', 0x2D}};  // a key typed meanwhile comes after the scan code
    EXPECT_EQ(drain(keyboard, 3), (std::vector<int>{0x47, 'x', -1}));
}

}  // namespace
}  // namespace quil::pc
