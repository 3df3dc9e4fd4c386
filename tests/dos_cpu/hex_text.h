#pragma once
// Numbers in failure messages, as a DOS programmer writes them: upper-case
// hex digits with a trailing "h" ("0378h", "21h").
#include <cstdint>
#include <string>

namespace quil::dos_cpu {

inline std::string hexText(uint64_t value, unsigned digits) {
    static const char Digits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), Digits[value & 15]);
        value >>= 4;
    } while (value || text.size() < digits);
    return text + "h";
}

}  // namespace quil::dos_cpu
