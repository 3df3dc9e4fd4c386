// The terminal writer: cursor moves, colour codes and glyphs of a frame.
#include "linux/terminal_writer.h"

#include <gtest/gtest.h>
#include <ctype.h>

#include <string>
#include <vector>

namespace quil::host {
namespace {

// Checks the exact bytes a TerminalWriter gathers for a frame, where 16-bit cells of attribute and
// character become cursor moves, SGR colour codes and glyphs. The fixture's tests call beginFrame
// with a width, feed cells or text, then compare frame() whole or through the counting helpers
// here. The remaining tests call the static attributeCodes for each colour level, or build a
// writer on the ASCII glyph table.
size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Cursor moves ("ESC [ row ; column H") in a frame.
size_t cursorMoves(const std::string& frame) {
    size_t count = 0;
    for (size_t at = frame.find("\x1b["); at != std::string::npos; at = frame.find("\x1b[", at + 1)) {
        size_t end = at + 2;
        while (end < frame.size() && (isdigit(static_cast<unsigned char>(frame[end])) || frame[end] == ';')) ++end;
        // Only the final byte tells a move from a colour code: ESC[3;5H counts, ESC[0;97;44m does
        // not. The digits may be absent, so a plain ESC[H counts too.
        if (end < frame.size() && frame[end] == 'H') ++count;
    }
    return count;
}

// Scans like cursorMoves but accepts the final byte 'm', so a bare reset ESC[0m also counts as
// one.
size_t colourCodes(const std::string& frame) {
    size_t count = 0;
    for (size_t at = frame.find("\x1b["); at != std::string::npos; at = frame.find("\x1b[", at + 1)) {
        size_t end = at + 2;
        while (end < frame.size() && (isdigit(static_cast<unsigned char>(frame[end])) || frame[end] == ';')) ++end;
        if (end < frame.size() && frame[end] == 'm') ++count;
    }
    return count;
}

bool acceptAll(char32_t) { return true; }

class TerminalWriterTest : public testing::Test {
protected:
    TerminalStyle style{ColourSupport::Sixteen, true};
    GlyphTable glyphs = GlyphTable::unicode(acceptAll);
    // Must stay below style and glyphs: members are initialised in declaration order, and the
    // writer is built from both.
    TerminalWriter writer{style, glyphs};
};

TEST_F(TerminalWriterTest, OneCellIsAMoveAColourAndAGlyph) {
    writer.beginFrame(80);
    writer.cell(4, 2, 0x1FC9);
    // cell() takes column then row from zero, the escape takes row then column from one, so (4, 2)
    // becomes 3;5. In 0x1FC9 the low byte C9 is the character and the high byte 1F the attribute.
    EXPECT_EQ(writer.frame(), "\x1b[3;5H\x1b[0;97;44m\xe2\x95\x94");  // ╔, bright white on blue
}

TEST_F(TerminalWriterTest, ARunOfCellsMovesOnceAndColoursOnce) {
    writer.beginFrame(80);
    // Writing a glyph advances the terminal's own cursor, so only the first of these ten
    // neighbours needs a move.
    for (uint16_t column = 10; column < 20; ++column) writer.cell(column, 5, 0x7041);
    EXPECT_EQ(cursorMoves(writer.frame()), 1u);
    EXPECT_EQ(colourCodes(writer.frame()), 1u);
    EXPECT_EQ(occurrences(writer.frame(), "A"), 10u);
}

TEST_F(TerminalWriterTest, ColourCodesOnlyWhereTheAttributeChanges) {
    writer.beginFrame(80);
    // Three runs of attributes: 07, 4F, then 07 again. Going back to 07 needs a new code because
    // only the attribute sent last is in force.
    const uint16_t row[] = {0x0741, 0x0742, 0x4F43, 0x4F44, 0x0745};
    for (uint16_t column = 0; column < 5; ++column) writer.cell(column, 0, row[column]);
    EXPECT_EQ(colourCodes(writer.frame()), 3u);
    EXPECT_EQ(writer.frame(), "\x1b[1;1H\x1b[0;37;40mAB\x1b[0;97;41mCD\x1b[0;37;40mE");
}

TEST_F(TerminalWriterTest, AGapOrANewRowMovesTheCursor) {
    writer.beginFrame(80);
    writer.cell(0, 0, 0x0741);
    writer.cell(5, 0, 0x0742);
    writer.cell(5, 1, 0x0743);
    writer.cell(6, 1, 0x0744);
    // B leaves a gap after A and C is on another row, so both get a move; D directly follows C and
    // gets none. A move alone does not repeat the colour.
    EXPECT_EQ(writer.frame(), "\x1b[1;1H\x1b[0;37;40mA\x1b[1;6HB\x1b[2;6HCD");
}

TEST_F(TerminalWriterTest, AfterTheLastColumnTheCursorIsPlacedAgain) {
    writer.beginFrame(80);
    writer.cell(79, 0, 0x0741);
    // Terminals differ in whether the cursor wraps at once after the last column or waits at the
    // margin, so this cell needs a move of its own.
    writer.cell(0, 1, 0x0742);
    EXPECT_EQ(cursorMoves(writer.frame()), 2u);
}

TEST_F(TerminalWriterTest, EachFrameStartsWithNothingAssumed) {
    writer.beginFrame(80);
    writer.cell(0, 0, 0x0741);
    writer.beginFrame(80);
    EXPECT_TRUE(writer.frame().empty());
    // This cell would continue the previous frame's cell with the same attribute, yet both codes
    // are expected again.
    writer.cell(1, 0, 0x0742);
    EXPECT_EQ(writer.frame(), "\x1b[1;2H\x1b[0;37;40mB");
}

TEST_F(TerminalWriterTest, ClearScreenLeavesTheCursorAtTheTopLeft) {
    writer.beginFrame(80);
    writer.clearScreen();
    writer.cell(0, 0, 0x0741);
    // The reset precedes the erase because many terminals fill erased cells with the current
    // background. ESC[H makes the position known, so the cell at (0, 0) needs no move, but its
    // colour is still sent.
    EXPECT_EQ(writer.frame(), "\x1b[0m\x1b[H\x1b[2J\x1b[0;37;40mA");
}

TEST_F(TerminalWriterTest, ChangesOfTheDifferAreWrittenInOrder) {
    writer.beginFrame(80);
    writer.cells({{0, 0, 0x0741}, {1, 0, 0x0742}, {0, 2, 0x0743}});
    EXPECT_EQ(writer.frame(), "\x1b[1;1H\x1b[0;37;40mAB\x1b[3;1HC");
}

TEST_F(TerminalWriterTest, TextLineIsColouredTextWithoutMovesEndingInANewLine) {
    writer.beginFrame(80);
    const uint16_t cells[] = {0x1F48, 0x1F49, 0x0720, 0x0000, 0x0020};
    writer.textLine(cells, 5);
    // A space on black, a zero cell and a space with attribute 0 all count as blank here. The
    // reset comes before the line end so that the colour does not run on.
    EXPECT_EQ(writer.frame(), "\x1b[0;97;44mHI\x1b[0m\r\n") << "blank cells at the end are left out";
    writer.beginFrame(80);
    const uint16_t background[] = {0x0741, 0x7020};
    writer.textLine(background, 2);
    EXPECT_EQ(writer.frame(), "\x1b[0;37;40mA\x1b[0;30;47m \x1b[0m\r\n") << "a coloured blank stays";
}

TEST_F(TerminalWriterTest, PlainTextResetsTheColoursAndBreaksAtSpaces) {
    writer.beginFrame(12);
    writer.cell(0, 0, 0x1F41);
    writer.plainText("hello there,  terminal; averylongword\nend");
    // The width is 12: "hello there," fills a line exactly, the blanks at a break vanish, and the
    // 13 letters of "averylongword" are cut after 12. Lines are placed by moves, not by newline
    // characters.
    EXPECT_EQ(writer.frame(),
              "\x1b[1;1H\x1b[0;97;44mA\x1b[0m"
              "\x1b[1;1Hhello there,\x1b[2;1Hterminal;\x1b[3;1Haverylongwor\x1b[4;1Hd\x1b[5;1Hend");
    writer.beginFrame(80);
    writer.plainText("fits");
    EXPECT_EQ(writer.frame(), "\x1b[1;1Hfits");
}

struct AttributeCase {
    // The low nibble is the foreground, bits 4 to 6 the background, bit 7 blinking. PC colours
    // have blue as bit 0 and red as bit 2, SGR the reverse, so background 4 becomes 41 and 1
    // becomes 44.
    uint8_t attribute;
    const char* sixteen;
    // With eight colours, brightness is the bold code 1 before the base colour: 0x0F gives 1;37
    // instead of 97.
    const char* eight;
    // Without colours, a bright foreground is bold, a background other than black is reverse
    // video, and foreground 1 or 9 on black is underlined.
    const char* mono;
};

TEST(TerminalWriterColours, PcAttributesAsSgrCodes) {
    // clang-format off
    const AttributeCase cases[] = {
        {0x07, "\x1b[0;37;40m", "\x1b[0;37;40m", "\x1b[0m"},
        {0x00, "\x1b[0;30;40m", "\x1b[0;30;40m", "\x1b[0m"},
        {0x0F, "\x1b[0;97;40m", "\x1b[0;1;37;40m", "\x1b[0;1m"},
        {0x70, "\x1b[0;30;47m", "\x1b[0;30;47m", "\x1b[0;7m"},
        {0x78, "\x1b[0;90;47m", "\x1b[0;1;30;47m", "\x1b[0;1;7m"},   // dark grey on light grey
        {0x7F, "\x1b[0;34;47m", "\x1b[0;34;47m", "\x1b[0;1;7m"},    // hot keys: blue, white would not read
        {0x3F, "\x1b[0;30;46m", "\x1b[0;30;46m", "\x1b[0;1;7m"},    // bright white on cyan: black reads
        {0x03, "\x1b[0;36;40m", "\x1b[0;36;40m", "\x1b[0m"},          // cyan on black
        {0x4F, "\x1b[0;97;41m", "\x1b[0;1;37;41m", "\x1b[0;1;7m"},   // bright white on red
        {0x7B, "\x1b[0;34;47m", "\x1b[0;34;47m", "\x1b[0;1;7m"},    // bright cyan on light grey: blue
        {0x1E, "\x1b[0;93;44m", "\x1b[0;1;33;44m", "\x1b[0;1;7m"},  // yellow on blue
        {0x20, "\x1b[0;30;42m", "\x1b[0;30;42m", "\x1b[0;7m"},        // black on green
        {0x01, "\x1b[0;94;40m", "\x1b[0;1;34;40m", "\x1b[0;4m"},     // the monochrome underline; blue on black reads on GNOME's palette only bright
        {0x09, "\x1b[0;94;40m", "\x1b[0;1;34;40m", "\x1b[0;1;4m"},
        {0xFF, "\x1b[0;34;47;5m", "\x1b[0;34;47;5m", "\x1b[0;1;7;5m"},  // blinking
        {0x8F, "\x1b[0;97;40;5m", "\x1b[0;1;37;40;5m", "\x1b[0;1;5m"},
    };
    // clang-format on
    for (const AttributeCase& test : cases) {
        SCOPED_TRACE(testing::Message() << "attribute " << std::hex << unsigned(test.attribute));
        EXPECT_EQ(TerminalWriter::attributeCodes(test.attribute, {ColourSupport::Sixteen, true}), test.sixteen);
        EXPECT_EQ(TerminalWriter::attributeCodes(test.attribute, {ColourSupport::Eight, true}), test.eight);
        EXPECT_EQ(TerminalWriter::attributeCodes(test.attribute, {ColourSupport::Mono, true}), test.mono);
    }
}

TEST(TerminalWriterColours, NoBlinkWhereTheTerminalHasNone) {
    // The blink bit is dropped, not turned into a bright background: the codes equal those in the
    // table above without the final 5.
    EXPECT_EQ(TerminalWriter::attributeCodes(0xFF, {ColourSupport::Sixteen, false}), "\x1b[0;34;47m");
    EXPECT_EQ(TerminalWriter::attributeCodes(0x8F, {ColourSupport::Mono, false}), "\x1b[0;1m");
}

TEST(TerminalWriterGlyphs, AsciiFallbackWhereUtf8CannotBeShown) {
    const TerminalStyle style{ColourSupport::Eight, true};
    const GlyphTable glyphs = GlyphTable::ascii();
    TerminalWriter writer(style, glyphs);
    writer.beginFrame(80);
    const uint16_t frame[] = {0x07C9, 0x07CD, 0x07BB, 0x07B3, 0x07DB, 0x07B0, 0x0782, 0x0741};
    for (uint16_t column = 0; column < 8; ++column) writer.cell(column, 0, frame[column]);
    EXPECT_EQ(writer.frame(), "\x1b[1;1H\x1b[0;37;40m+=+|##.A");
}

}  // namespace
}  // namespace quil::host
