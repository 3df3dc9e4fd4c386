#pragma once
// The command tail of the program segment prefix, built from the program's
// arguments as DOS builds it from the command line: a blank, then the words
// joined by single blanks, then CR. The tail holds at most 127 bytes with
// its CR, so at most 126 bytes of text; longer text is cut there. Offset 80h
// of the prefix holds the length (without the CR), 81h onwards the bytes.
#include <stdint.h>

#include <array>
#include <string>
#include <vector>

namespace quil::pc {

class CommandTail {
public:
    static constexpr uint8_t LengthOffset = 0x80;
    static constexpr uint8_t TextOffset = 0x81;
    static constexpr size_t MaxTextBytes = 126;

    CommandTail() { setText(""); }
    explicit CommandTail(const std::vector<std::string>& words);
    // The program's own arguments: argv[1] to argv[argc - 1].
    CommandTail(int argc, const char* const* argv);
    // The tail as DOS holds it, given without its CR (cut to 126 bytes).
    void setText(const std::string& text);

    // A byte of the prefix. The fields before the tail are not imitated
    // (the program reads none of them) and read 0, as do the bytes after the
    // CR.
    uint8_t pspByte(uint8_t offset) const;
    uint8_t length() const { return bytes_[0]; }

private:
    std::array<uint8_t, 0x100 - LengthOffset> bytes_{};  // from offset 80h
};

}  // namespace quil::pc
