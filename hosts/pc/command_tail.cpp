/*
 * Lays the words out as an image of the prefix from offset 80h. Both word constructors join the
 * words and hand the text to setText, which rewrites the whole array, and pspByte reads it back by
 * prefix offset.
 */
#include "pc/command_tail.h"

#include <algorithm>

namespace quil::pc {

namespace {

constexpr uint8_t CarriageReturn = 0x0D;

std::vector<std::string> argumentWords(int argc, const char* const* argv) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    return words;
}

std::string tailText(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += ' ' + word;
    return text;
}

}  // namespace

CommandTail::CommandTail(const std::vector<std::string>& words) { setText(tailText(words)); }

void CommandTail::setText(const std::string& text) {
    size_t length = std::min(text.size(), MaxTextBytes);
    bytes_.fill(0);
    bytes_[0] = uint8_t(length);
    for (size_t i = 0; i < length; ++i) bytes_[1 + i] = uint8_t(text[i]);
    // The highest index is 1 + 126 = 127, the last of the 128 bytes, so the CR still fits after
    // the longest text.
    bytes_[1 + length] = CarriageReturn;
}

CommandTail::CommandTail(int argc, const char* const* argv) : CommandTail(argumentWords(argc, argv)) {}

uint8_t CommandTail::pspByte(uint8_t offset) const { return offset < LengthOffset ? 0 : bytes_[offset - LengthOffset]; }

}  // namespace quil::pc
