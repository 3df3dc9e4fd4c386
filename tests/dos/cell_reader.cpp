/*
 * Turns the pixels of a text screen back into character and attribute pairs by comparing cells
 * with looks taken from a sample screenshot. learn() must succeed first: it fills the cell size,
 * the glyph masks and the colours that the other methods of the class work from. cellIs() is the
 * one pixel test; shows() puts a single expected cell to it, while read() searches attributes and
 * characters with it. differences() therefore checks with shows() and calls the costlier read()
 * only to word a report.
 */
#include "dos/cell_reader.h"

#include <cstdio>

#include "linux/cp437.h"

namespace quil::test {

namespace {

constexpr int Columns = 80;
// Cells are counted row by row, so the swatch of attribute 07h is cell 519: row 6, column 39.
constexpr int FirstSwatch = 512;  // GLYPHS.COM: 256 glyphs in 07h, 256 in 70h, then the swatches

// Splits a cell index into row and column: with cells of 9 x 16 pixels, index 100 is column 20 of
// row 1, and its pixel (0, 0) lies at (180, 16).
uint32_t cellPixel(const Screenshot& shot, int cellWidth, int cellHeight, int cell, int x, int y) {
    return shot.pixel((cell % Columns) * cellWidth + x, (cell / Columns) * cellHeight + y);
}

std::string describe(TextCell cell) {
    char text[48];
    std::string glyph;
    host::appendCp437Glyph(glyph, cell.character);
    std::snprintf(text, sizeof text, "'%s' (%02Xh) in %02Xh", glyph.c_str(), cell.character, cell.attribute);
    return text;
}

}  // namespace

bool CellReader::learn(const Screenshot& shot, std::string& why, int rows) {
    // rows is tested first because it divides the height further on. A width of 0 leaves no
    // remainder and needs a test of its own.
    if (rows <= 0 || shot.width % Columns != 0 || shot.height % rows != 0 || shot.width == 0) {
        why = "a screenshot of " + std::to_string(shot.width) + " x " + std::to_string(shot.height) +
              " pixels is no 80 x " + std::to_string(rows) + " text screen";
        return false;
    }
    rows_ = rows;
    cellWidth_ = shot.width / Columns;
    cellHeight_ = shot.height / rows;
    // Cell 20h is the blank in attribute 07h, so its top left pixel gives the background from
    // which the glyph pixels are told.
    const uint32_t background = cellPixel(shot, cellWidth_, cellHeight_, 0x20, 0, 0);
    masks_.assign(256, std::vector<bool>(size_t(cellWidth_) * cellHeight_));
    for (int character = 0; character < 256; ++character)
        for (int y = 0; y < cellHeight_; ++y)
            for (int x = 0; x < cellWidth_; ++x)
                masks_[character][size_t(y) * cellWidth_ + x] =
                    cellPixel(shot, cellWidth_, cellHeight_, character, x, y) != background;
    // An all blank screen, for one, gives equal masks and is refused here. The cell size and masks
    // are already replaced by then, so false does not mean that the earlier ones are kept.
    if (masks_['A'] == masks_['B'] || masks_['A'] == masks_[0x20]) {
        why = "the screenshot does not show the glyph screen";
        return false;
    }
    looks_.assign(128, Look{});
    for (int attribute = 0; attribute < 128; ++attribute) {
        Look& look = looks_[attribute];
        const int cell = FirstSwatch + attribute;
        // The swatch is a left half block: a pixel near the left edge has the foreground colour,
        // one near the right edge the background colour.
        look.foreground = cellPixel(shot, cellWidth_, cellHeight_, cell, 1, cellHeight_ / 2);
        look.background = cellPixel(shot, cellWidth_, cellHeight_, cell, cellWidth_ - 2, cellHeight_ / 2);
        // In the right half of the block, foreground can only come from a row the attribute adds.
        // With equal colours no such row can be told, so none is marked.
        look.addedRows.assign(cellHeight_, false);
        for (int y = 0; y < cellHeight_; ++y)
            look.addedRows[y] = look.foreground != look.background &&
                                cellPixel(shot, cellWidth_, cellHeight_, cell, cellWidth_ - 2, y) == look.foreground;
    }
    return true;
}

// Stops at the first pixel that differs. With lit false the cell must be background throughout,
// whatever the character: the dark phase of a blink.
bool CellReader::cellIs(const Screenshot& shot, int column, int row, uint8_t character, const Look& look,
                        bool lit) const {
    for (int y = 0; y < cellHeight_; ++y) {
        for (int x = 0; x < cellWidth_; ++x) {
            const bool foreground = lit && (look.addedRows[y] || glyphPixel(character, x, y));
            const uint32_t want = foreground ? look.foreground : look.background;
            if (shot.pixel(column * cellWidth_ + x, row * cellHeight_ + y) != want) return false;
        }
    }
    return true;
}

bool CellReader::shows(const Screenshot& shot, int column, int row, TextCell expected) const {
    const Look& look = lookOf(expected.attribute);
    if (cellIs(shot, column, row, expected.character, look, true)) return true;
    // lookOf() drops bit 7, so 87h is compared in the colours of 07h; the dark cell is accepted
    // only when bit 7 is set.
    return (expected.attribute & 0x80) != 0 && cellIs(shot, column, row, expected.character, look, false);
}

std::optional<TextCell> CellReader::read(const Screenshot& shot, int column, int row) const {
    // Most cells are told by the colours of two of their pixels; try the
    // attributes whose colours the cell holds first.
    for (int attribute = 0; attribute < 128; ++attribute) {
        const Look& look = looks_[attribute];
        const uint32_t corner = shot.pixel(column * cellWidth_, row * cellHeight_);
        // Every pixel of a matching cell has one of the attribute's two colours, so a corner with
        // neither rules out all 256 characters at once.
        if (corner != look.background && corner != look.foreground) continue;
        for (int character = 0; character < 256; ++character)
            if (cellIs(shot, column, row, uint8_t(character), look, true))
                return TextCell{uint8_t(character), uint8_t(attribute)};
    }
    return std::nullopt;
}

std::string CellReader::differences(const Screenshot& shot, const std::vector<TextCell>& expected, size_t limit,
                                    const std::vector<int>& skip) const {
    if (shot.width != cellWidth_ * Columns || shot.height != cellHeight_ * rows_)
        return "the screenshot is " + std::to_string(shot.width) + " x " + std::to_string(shot.height) +
               " pixels, not the size of the glyph screen\n";
    std::string report;
    size_t count = 0;
    for (int cell = 0; cell < Columns * rows_ && cell < int(expected.size()); ++cell) {
        bool skipped = false;
        for (int s : skip) skipped = skipped || s == cell;
        const int column = cell % Columns, row = cell / Columns;
        if (skipped || shows(shot, column, row, expected[cell])) continue;
        // count runs on past limit for the closing line: 15 differing cells with a limit of 12
        // give 12 lines and "... 3 more cells differ".
        if (count++ < limit) {
            std::optional<TextCell> seen = read(shot, column, row);
            report += "row " + std::to_string(row) + " column " + std::to_string(column) + ": expected " +
                      describe(expected[cell]) + ", DOSBox shows " + (seen ? describe(*seen) : "no known glyph") + "\n";
        }
    }
    if (count > limit) report += "... " + std::to_string(count - limit) + " more cells differ\n";
    return report;
}

std::string CellReader::text(const Screenshot& shot) const {
    std::string lines;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < Columns; ++column) {
            std::optional<TextCell> seen = read(shot, column, row);
            if (seen)
                host::appendCp437Glyph(lines, seen->character);
            else
                lines += '?';
        }
        lines += '\n';
    }
    return lines;
}

std::vector<TextCell> textCells(const std::vector<uint16_t>& cells) {
    std::vector<TextCell> text;
    // The low byte is the character and the high byte the attribute: 0741h becomes 41h in 07h.
    for (uint16_t cell : cells) text.push_back(TextCell{uint8_t(cell), uint8_t(cell >> 8)});
    return text;
}

}  // namespace quil::test
