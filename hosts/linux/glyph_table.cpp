// Glyphs for the terminal: the Unicode table of code page 437, or ASCII.
#include "linux/glyph_table.h"

#include "linux/cp437.h"

namespace quil::host {
namespace {

// ASCII stand-ins for the bytes that are not printable ASCII, 16 per row.
// Only the arrows and pointers (which the menu and the editor draw) and the
// line drawing, shades and blocks (the frames) have one; every other byte
// shows as ".", so that in the editor's character column no byte passes for
// a letter it is not.
constexpr char ControlFallbacks[33] =
    " ..............."   // 0x00: smileys, card suits, bullets, notes
    "><|....|^v><.-^v";  // 0x10: pointers, arrows
constexpr char HighFallbacks[129] =
    "................"   // 0x80: accented letters
    "................"   // 0x90
    "................"   // 0xA0
    "###|++++++|+++++"   // 0xB0: shades, line drawing
    "++++-++++++++=++"   // 0xC0
    "+++++++++++#####"   // 0xD0: line drawing, blocks
    "................"   // 0xE0: Greek letters and symbols
    "............... ";  // 0xF0

}  // namespace

char GlyphTable::asciiFallback(uint8_t character) {
    if (character < 0x20) return ControlFallbacks[character];
    if (character == 0x7F) return '.';
    if (character >= 0x80) return HighFallbacks[character - 0x80];
    return char(character);
}

GlyphTable GlyphTable::unicode(WidthCheck singleWidth) {
    GlyphTable table;
    for (unsigned character = 0; character < 256; ++character) {
        const char32_t codePoint = Cp437ToUnicode[character];
        if (codePoint < 0x80 || singleWidth(codePoint)) {
            appendUtf8(table.glyphs_[character], codePoint);
        } else {
            table.glyphs_[character] = asciiFallback(uint8_t(character));
        }
    }
    return table;
}

GlyphTable GlyphTable::ascii() {
    GlyphTable table;
    for (unsigned character = 0; character < 256; ++character) {
        table.glyphs_[character] = asciiFallback(uint8_t(character));
    }
    return table;
}

}  // namespace quil::host
