// The shared character rules: upper case and the hex digits.
#include "base/characters.h"

#include <gtest/gtest.h>

namespace quil::test {
namespace {

// Covers every byte value, so the neighbours of the letters are checked as well: 0x61 becomes
// 0x41, while 0x60 and 0x7B must come back unchanged.
TEST(Characters, ToUpperChangesOnlyLowerCaseLetters) {
    for (unsigned code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        bool lower = code >= 0x61 && code <= 0x7A;
        EXPECT_EQ(toUpper(uint8_t(code)), lower ? code - 0x20 : code);
    }
}

TEST(Characters, HexDigitValueTakesDigitsAndLettersAToFEitherCase) {
    for (unsigned code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        // Stays -1 for a code that is no hex digit: 'F' gives 15, 'G' keeps -1.
        int expected = -1;
        if (code >= '0' && code <= '9') expected = int(code - '0');
        if (code >= 'A' && code <= 'F') expected = int(code - 'A' + 10);
        if (code >= 'a' && code <= 'f') expected = int(code - 'a' + 10);
        // No digit has the value 0xEE, so accepting a digit without storing its value fails below.
        uint8_t value = 0xEE;
        bool digit = hexDigitValue(uint8_t(code), value);
        EXPECT_EQ(digit, expected >= 0);
        if (digit) {
            EXPECT_EQ(value, expected);
        }
    }
}

}  // namespace
}  // namespace quil::test
