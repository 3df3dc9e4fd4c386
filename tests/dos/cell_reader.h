#pragma once
// Reading a screenshot of DOSBox's text screen back into characters and
// attributes. The reader learns the adapter's look from a screenshot of
// GLYPHS.COM's screen (every glyph in attributes 07h and 70h, and the left
// half block in every attribute 00h to 7Fh): the cell size (window width /
// 80, height / the screen's rows), each glyph's pixel mask, and each
// attribute's foreground and background colours and any rows it adds to
// every glyph (the underline of the monochrome adapter). Nothing of a font
// is stored.
#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "dos/x_display.h"

namespace quil::test {

struct TextCell {
    uint8_t character = 0x20;
    uint8_t attribute = 0x07;
    bool operator==(const TextCell&) const = default;
};

class CellReader {
public:
    // False, with `why` set, when the screenshot does not show the glyph
    // screen (wrong size, or glyphs that are not told apart). `rows` is the
    // number of text rows the screen had (25, or 50 with the 8 x 8 font).
    bool learn(const Screenshot& glyphScreen, std::string& why, int rows = 25);

    int cellWidth() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }

    // Whether the cell at (column, row) looks exactly as `expected` is
    // drawn. A blinking attribute (bit 7) may be caught in either phase:
    // with its foreground, or with the cell all background.
    bool shows(const Screenshot& shot, int column, int row, TextCell expected) const;
    // The character and attribute the cell shows: when several look the
    // same (a blank in any foreground, characters 00h, 20h and FFh) the
    // lowest attribute and then the lowest character. Nullopt when no
    // glyph in no attribute looks like it.
    std::optional<TextCell> read(const Screenshot& shot, int column, int row) const;

    // Every difference between the 80-column cells of `shot` and `expected`
    // (row-major, as many rows as learnt), one line each, at most `limit`
    // of them; "" when none.
    // `skip` lists cells (row * 80 + column) left out of the comparison.
    std::string differences(const Screenshot& shot, const std::vector<TextCell>& expected, size_t limit = 12,
                            const std::vector<int>& skip = {}) const;
    // The screen as read, one UTF-8 line a row of code page 437 glyphs ("?"
    // where nothing matched), for failure messages.
    std::string text(const Screenshot& shot) const;

private:
    struct Look {
        uint32_t foreground = 0, background = 0;
        std::vector<bool> addedRows;  // rows drawn in the foreground whatever the glyph
    };
    bool cellIs(const Screenshot& shot, int column, int row, uint8_t character, const Look& look, bool lit) const;
    const Look& lookOf(uint8_t attribute) const { return looks_[attribute & 0x7F]; }
    bool glyphPixel(uint8_t character, int x, int y) const { return masks_[character][size_t(y) * cellWidth_ + x]; }

    int rows_ = 25, cellWidth_ = 0, cellHeight_ = 0;
    std::vector<std::vector<bool>> masks_;  // 256 glyphs
    std::vector<Look> looks_;               // attributes 00h to 7Fh
};

// Cells of the simulated PC's video memory as text cells.
std::vector<TextCell> textCells(const std::vector<uint16_t>& cells);

}  // namespace quil::test
