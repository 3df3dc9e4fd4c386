// Frames for the terminal: xterm cursor and colour sequences, glyphs.
#include "linux/terminal_writer.h"

#include "linux/pc_colours.h"

namespace quil::host {
namespace {

// The digits come out lowest first and are then appended in reverse; ten places hold the largest
// 32-bit value, and the do loop makes zero print as "0".
void appendNumber(std::string& out, unsigned value) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) out += digits[--count];
}

// The leading semicolon relies on attributeCodes having already written a first parameter, the 0
// of the reset.
void appendCode(std::string& out, unsigned code) {
    out += ';';
    appendNumber(out, code);
}

void appendRgbCodes(std::string& out, unsigned selector, Rgb colour) {
    appendCode(out, selector);
    appendCode(out, 2);
    appendCode(out, colour.red);
    appendCode(out, colour.green);
    appendCode(out, colour.blue);
}

// The PC's colours as the terminal can show them; with ANSI colours only, a
// foreground that would not read on its background is replaced.
void appendColourCodes(std::string& out, uint8_t foreground, uint8_t background, ColourSupport colours) {
    if (colours == ColourSupport::TrueColour) {
        appendRgbCodes(out, 38, VgaColours[foreground]);
        appendRgbCodes(out, 48, VgaColours[background]);
        return;
    }
    if (colours == ColourSupport::Palette256) {
        // 38;5;n selects the foreground and 48;5;n the background by palette index.
        for (unsigned code : {38u, 5u, unsigned(nearest256(VgaColours[foreground])), 48u, 5u,
                              unsigned(nearest256(VgaColours[background]))}) {
            appendCode(out, code);
        }
        return;
    }
    // From here bit 3 of the replaced foreground, not of the original, decides brightness. With
    // ansi 1 and bright set, Sixteen gets 91 and Eight gets 1;31.
    const uint8_t shown = readableAnsiForeground(foreground, background);
    const bool bright = (shown & 8) != 0;
    const uint8_t ansi = ansiOfPcColour(shown) & 7;
    if (colours == ColourSupport::Sixteen) {
        appendCode(out, (bright ? 90u : 30u) + ansi);
    } else {
        if (bright) appendCode(out, 1);
        appendCode(out, 30u + ansi);
    }
    appendCode(out, 40u + ansiOfPcColour(background));
}

// Without colours: intensity as bold, the monochrome adapter's underline
// attribute as underline, a lit background as reverse video.
void appendMonoCodes(std::string& out, uint8_t foreground, uint8_t background) {
    // Foreground 9 on background 0 gives both bold and underline (;1;4), while attribute 0x70
    // gives only reverse (;7).
    if (foreground & 8) appendCode(out, 1);
    if ((foreground & 7) == 1 && background == 0) appendCode(out, 4);
    if (background != 0) appendCode(out, 7);
}

// A space on a lit background, or one with the blink bit set, is not blank: 0x0720 may be trimmed,
// 0x7020 must stay.
bool isBlank(uint16_t cell) {
    const uint8_t character = uint8_t(cell & 0xFF);
    const uint8_t attribute = uint8_t(cell >> 8);
    const bool blankCharacter = character == 0 || character == 0x20 || character == 0xFF;
    return blankCharacter && (attribute & 0xF0) == 0;
}

}  // namespace

// Starting with 0 resets everything, so nothing of the previous attribute lingers. In Mono with
// blink, 0x8F becomes ESC[0;1;5m.
std::string TerminalWriter::attributeCodes(uint8_t attribute, const TerminalStyle& style) {
    std::string codes = "\x1b[0";
    const uint8_t foreground = attribute & 0x0F;
    // Bit 7 is blink, not a bright background, so only three bits are left for the background.
    const uint8_t background = (attribute >> 4) & 0x07;
    if (style.colours == ColourSupport::Mono) {
        appendMonoCodes(codes, foreground, background);
    } else {
        appendColourCodes(codes, foreground, background, style.colours);
    }
    if ((attribute & 0x80) != 0 && style.blink) appendCode(codes, 5);
    codes += 'm';
    return codes;
}

void TerminalWriter::beginFrame(uint16_t columns) {
    frame_.clear();
    columns_ = columns;
    cursorKnown_ = false;
    attributeKnown_ = false;
}

void TerminalWriter::moveTo(uint16_t column, uint16_t row) {
    if (cursorKnown_ && cursorColumn_ == column && cursorRow_ == row) return;
    frame_ += "\x1b[";
    // Cells count from 0 but the terminal's positions from 1, so the top-left cell is ESC[1;1H.
    appendNumber(frame_, row + 1u);
    frame_ += ';';
    appendNumber(frame_, column + 1u);
    frame_ += 'H';
    cursorKnown_ = true;
    cursorColumn_ = column;
    cursorRow_ = row;
}

void TerminalWriter::setAttribute(uint8_t attribute) {
    if (attributeKnown_ && attribute_ == attribute) return;
    frame_ += attributeCodes(attribute, style_);
    attributeKnown_ = true;
    attribute_ = attribute;
}

void TerminalWriter::glyph(uint8_t character) { frame_ += glyphs_.glyph(character); }

void TerminalWriter::cell(uint16_t column, uint16_t row, uint16_t cell) {
    moveTo(column, row);
    setAttribute(uint8_t(cell >> 8));
    // The tracked column goes up by one after this, so a glyph must fill exactly one column or
    // later cells land in the wrong place.
    glyph(uint8_t(cell & 0xFF));
    // In the last column the terminal holds the cursor there until the next
    // character wraps it: where it stands then is not safe to assume.
    ++cursorColumn_;
    if (cursorColumn_ >= columns_) cursorKnown_ = false;
}

void TerminalWriter::cells(const std::vector<CellChange>& changes) {
    for (const CellChange& change : changes) cell(change.column, change.row, change.cell);
}

void TerminalWriter::clearScreen() {
    // The colours are reset before the erase because many terminals fill erased cells with the
    // current background.
    frame_ += "\x1b[0m\x1b[H\x1b[2J";
    attributeKnown_ = false;
    cursorKnown_ = true;
    cursorColumn_ = 0;
    cursorRow_ = 0;
}

void TerminalWriter::plainText(const std::string& text) {
    if (attributeKnown_) frame_ += "\x1b[0m";
    attributeKnown_ = false;
    // A width of at least 1 lets the wrapping loop advance even before beginFrame has set the
    // columns.
    const size_t width = columns_ == 0 ? 1 : columns_;
    uint16_t row = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end - start > width) {
            // Break at the last space that fits, or inside a word too long.
            const size_t space = text.rfind(' ', start + width);
            // A space at exactly start + width still counts, as the text before it just fits:
            // "hello brave world" at width 11 breaks after "brave", at width 10 after "hello".
            end = space != std::string::npos && space > start ? space : start + width;
        }
        moveTo(0, row++);
        frame_.append(text, start, end - start);
        // Text is measured in bytes, not columns, so the cursor is forgotten and the next moveTo
        // sends a full position.
        cursorKnown_ = false;
        start = end;
        // Only one newline is consumed per row, so "a\n\nb" puts "b" on row 2 with an empty row
        // between.
        if (start < text.size() && text[start] == '\n') ++start;
        while (start < text.size() && text[start] == ' ') ++start;
    }
}

void TerminalWriter::textLine(const uint16_t* cells, uint16_t count) {
    while (count > 0 && isBlank(cells[count - 1])) --count;
    for (uint16_t column = 0; column < count; ++column) {
        setAttribute(uint8_t(cells[column] >> 8));
        glyph(uint8_t(cells[column] & 0xFF));
    }
    // The reset comes before the line break so that a background cannot spill into the next line,
    // and the \r returns to the first column even where the terminal does not translate newlines.
    frame_ += "\x1b[0m\r\n";
    attributeKnown_ = false;
    cursorKnown_ = false;
}

}  // namespace quil::host
