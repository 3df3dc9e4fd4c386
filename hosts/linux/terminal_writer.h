#pragma once
// Builds the bytes of one frame for the terminal: cursor moves only where
// the next cell is not where the cursor stands, colour codes only where the
// attribute changes, and each character as its glyph. The caller sends the
// finished frame with one write.
#include <stdint.h>

#include <string>
#include <vector>

#include "linux/cell_differ.h"
#include "linux/glyph_table.h"

namespace quil::host {

// How the terminal shows PC attributes.
enum class ColourSupport : uint8_t {
    Mono,        // no colours (or NO_COLOR): intensity as bold, a lit background as reverse
    Eight,       // colours 30-37 and 40-47, the bright foregrounds as bold
    Sixteen,     // the bright foregrounds as 90-97
    Palette256,  // each PC colour as the nearest fixed colour of the 256
    TrueColour,  // each PC colour as its exact VGA value
};

struct TerminalStyle {
    ColourSupport colours = ColourSupport::Eight;
    bool blink = true;  // the terminal has SGR 5
};

class TerminalWriter {
public:
    TerminalWriter(const TerminalStyle& style, const GlyphTable& glyphs) : style_(style), glyphs_(glyphs) {}

    // Starts a new frame for a terminal `columns` wide. Where the cursor
    // stands and which colours are set count as unknown.
    void beginFrame(uint16_t columns);
    const std::string& frame() const { return frame_; }

    // One cell (attribute << 8 | character) at a terminal position.
    void cell(uint16_t column, uint16_t row, uint16_t cell);
    void cells(const std::vector<CellChange>& changes);

    // Blanks the whole terminal in its default colours, cursor at the top left.
    void clearScreen();
    // Text in the terminal's default colours from the top-left corner, a
    // new line at each "\n" and, where a line is wider than the terminal,
    // at its last space that fits.
    void plainText(const std::string& text);

    // One row of cells as coloured text where the cursor stands, without
    // cursor moves (blank cells at its end left out), then the default
    // colours and a new line: a frame printed into the terminal's own screen.
    void textLine(const uint16_t* cells, uint16_t count);

    // The SGR sequence that selects a PC attribute.
    static std::string attributeCodes(uint8_t attribute, const TerminalStyle& style);

private:
    void moveTo(uint16_t column, uint16_t row);
    void setAttribute(uint8_t attribute);
    void glyph(uint8_t character);

    TerminalStyle style_;
    const GlyphTable& glyphs_;
    std::string frame_;
    uint16_t columns_ = 0;
    bool cursorKnown_ = false;
    uint16_t cursorColumn_ = 0;
    uint16_t cursorRow_ = 0;
    bool attributeKnown_ = false;
    uint8_t attribute_ = 0;
};

}  // namespace quil::host
