/*
 * Reads the simulated colour screen back for tests: single cells and runs of cells share one
 * address calculation, while the whole screen goes through the screen text helpers.
 */
#include "support/program_rig.h"

#include "pc/code_page_437.h"
#include "support/screen_text.h"

namespace quil::test {

uint16_t ProgramRig::cell(unsigned column, unsigned row) const {
    // Two bytes a cell, 80 cells a row: column 3 of row 2 lies at 2 * (160 + 3) = 326.
    return pc.cell(VideoSegmentColour, uint16_t(2 * (row * 80 + column)));
}

std::string ProgramRig::glyphs(unsigned column, unsigned row, unsigned count) const {
    std::string text;
    for (unsigned i = 0; i < count; ++i) pc::appendCp437Glyph(text, uint8_t(cell(column + i, row)));
    return text;
}

std::string ProgramRig::characters(unsigned column, unsigned row, unsigned count) const {
    std::string text;
    for (unsigned i = 0; i < count; ++i) text += char(cell(column + i, row) & 0xFF);
    return text;
}

std::string ProgramRig::screen() const { return screenText(pc) + attributeMap(pc); }

}  // namespace quil::test
