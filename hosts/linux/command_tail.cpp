/*
 * Lays the command-line words out as a DOS command tail: a length byte, the text and a closing
 * carriage return, which pspByte then serves by PSP offset.
 */
#include "linux/command_tail.h"

namespace quil::host {

namespace {

constexpr uint8_t CarriageReturn = 0x0D;

std::vector<std::string> argumentWords(int argc, const char* const* argv) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    return words;
}

std::string tailText(const std::vector<std::string>& words) {
    std::string text;
    // Each word gets a space in front, the first included: FILE and 3 become " FILE 3", length 7.
    for (const std::string& word : words) text += ' ' + word;
    // Longer text is cut without notice, which keeps the copy within the bytes the tail reserves.
    if (text.size() > CommandTail::MaxTextBytes) text.resize(CommandTail::MaxTextBytes);
    return text;
}

}  // namespace

CommandTail::CommandTail(const std::vector<std::string>& words) {
    std::string text = tailText(words);
    bytes_[0] = uint8_t(text.size());
    for (size_t i = 0; i < text.size(); ++i) bytes_[1 + i] = uint8_t(text[i]);
    bytes_[1 + text.size()] = CarriageReturn;
}

CommandTail::CommandTail(int argc, const char* const* argv) : CommandTail(argumentWords(argc, argv)) {}

uint8_t CommandTail::pspByte(uint8_t offset) const {
    return offset < LengthOffset ? 0 : bytes_[offset - LengthOffset];
}

}  // namespace quil::host
