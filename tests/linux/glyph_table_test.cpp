// Glyphs of code page 437 on the terminal.
#include "linux/glyph_table.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <wchar.h>

#include <string>

#include "linux/cp437.h"

namespace quil::host {
namespace {

bool acceptAll(char32_t) { return true; }
bool rejectSmileys(char32_t codePoint) { return codePoint != U'☺' && codePoint != U'☻'; }

struct GlyphCase {
    uint8_t character;
    const char* utf8;
    char ascii;
};

TEST(GlyphTable, GlyphsAndTheirAsciiStandIns) {
    // clang-format off
    const GlyphCase cases[] = {
        {0x00, " ", ' '},           {0x20, " ", ' '},           {0x41, "A", 'A'},
        {0x01, "\u263a", '.'},      {0x10, "\u25ba", '>'},      {0x18, "\u2191", '^'},
        {0x7F, "\u2302", '.'},      {0x82, "\u00e9", '.'},      {0xAE, "\u00ab", '.'},
        {0xAF, "\u00bb", '.'},      {0xB0, "\u2591", '#'},      {0xB3, "\u2502", '|'},
        {0xBA, "\u2551", '|'},      {0xC4, "\u2500", '-'},      {0xCD, "\u2550", '='},
        {0xC9, "\u2554", '+'},      {0xDA, "\u250c", '+'},      {0xC5, "\u253c", '+'},
        {0xDB, "\u2588", '#'},      {0xDC, "\u2584", '#'},      {0xDF, "\u2580", '#'},
        {0xE3, "\u03c0", '.'},      {0x13, "\u203c", '.'},      {0x1A, "\u2192", '>'},
        {0x11, "\u25c4", '<'},      {0x1E, "\u25b2", '^'},      {0xF9, "\u2219", '.'},      {0xF8, "\u00b0", '.'},      {0xFF, "\u00a0", ' '},
    };
    // clang-format on
    const GlyphTable unicode = GlyphTable::unicode(acceptAll);
    const GlyphTable ascii = GlyphTable::ascii();
    for (const GlyphCase& test : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << std::hex << unsigned(test.character));
        EXPECT_EQ(unicode.glyph(test.character), test.utf8);
        EXPECT_EQ(ascii.glyph(test.character), std::string(1, test.ascii));
    }
}

TEST(GlyphTable, EveryAsciiStandInIsOnePrintableCharacter) {
    const GlyphTable ascii = GlyphTable::ascii();
    // The counter is wider than a byte, since a uint8_t would wrap from 255 to 0 and the loop
    // would not end.
    for (unsigned character = 0; character < 256; ++character) {
        SCOPED_TRACE(character);
        // ASSERT leaves the test here, so the index below cannot reach into an empty string.
        ASSERT_EQ(ascii.glyph(uint8_t(character)).size(), 1u);
        const char shown = ascii.glyph(uint8_t(character))[0];
        EXPECT_GE(shown, 0x20);
        EXPECT_LE(shown, 0x7E);
    }
}

TEST(GlyphTable, AGlyphTheTerminalWouldShowWideFallsBackToAscii) {
    const GlyphTable glyphs = GlyphTable::unicode(rejectSmileys);
    EXPECT_EQ(glyphs.glyph(0x01), ".");
    EXPECT_EQ(glyphs.glyph(0x02), ".");
    // A refusal costs only the refused glyph: 0x03 still comes out as its Unicode heart.
    EXPECT_EQ(glyphs.glyph(0x03), "\u2665");
}

TEST(GlyphTable, EveryCodePageGlyphIsOneColumnWideInAUtf8Locale) {
    // wcwidth goes by the LC_CTYPE of the current locale.
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (utf8 == locale_t(0)) GTEST_SKIP() << "no C.UTF-8 locale here";
    const locale_t previous = uselocale(utf8);
    for (unsigned character = 0; character < 256; ++character) {
        SCOPED_TRACE(character);
        EXPECT_EQ(wcwidth(wchar_t(Cp437ToUnicode[character])), 1);
    }
    // The old locale goes back before freelocale, because a locale still in use must not be freed.
    // The loop uses EXPECT, so a failed width still gets here.
    uselocale(previous);
    freelocale(utf8);
}

}  // namespace
}  // namespace quil::host
