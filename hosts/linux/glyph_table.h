#pragma once
// The text each code page 437 byte is drawn as on the terminal: its Unicode
// glyph in UTF-8 where the terminal's character set can show it in one
// column, else an ASCII stand-in: + - | = for lines, # for shades and
// blocks, < > ^ v | - for arrows and pointers, and "." for every other byte
// that is not plain ASCII (no look-alike letters that could pass for data).
#include <stdint.h>

#include <string>

namespace quil::host {

class GlyphTable {
public:
    // Whether the terminal shows a code point in exactly one column.
    using WidthCheck = bool (*)(char32_t codePoint);

    // UTF-8 glyphs; those that `singleWidth` rejects fall back to ASCII.
    static GlyphTable unicode(WidthCheck singleWidth);
    // ASCII stand-ins for every byte, for terminals that cannot show UTF-8.
    static GlyphTable ascii();

    const std::string& glyph(uint8_t character) const { return glyphs_[character]; }

    // The ASCII stand-in of one byte.
    static char asciiFallback(uint8_t character);

private:
    GlyphTable() = default;
    std::string glyphs_[256];
};

}  // namespace quil::host
