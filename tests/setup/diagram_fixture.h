#pragma once
// The diagram drawn straight onto an open full screen.
#include <string>
#include <vector>

#include "setup/diagram.h"
#include "setup_fixture.h"

namespace quil::test {

class DiagramTest : public SetupTest {
protected:
    SetupDiagram diagram{program.console(), setups, program.geometry()};

    // Opens the screen for the setup (mono colours when asked) and fills the
    // window with 'x' in attribute 11, so untouched cells stand out.
    void openFor(uint8_t romType, uint8_t setSplit, uint32_t offset = 0, bool mono = false) {
        live.romType = romType;
        live.setSplit = setSplit;
        live.setOffset(offset);
        setups.block.monoFlag = mono ? 1 : 0;
        program.console().openScreen();
        program.geometry().computeGeometry();
        for (unsigned i = 0; i < 80 * 25; ++i) pc.setCell(VideoSegmentColour, uint16_t(2 * i), 0x1100 | 'x');
    }

    // A picture row: its glyphs and the attribute of each cell.
    struct PictureRow {
        std::string glyphs;
        std::string attributes;
    };

    // The cells of each row from (column, row), each row as wide as its glyphs.
    void expectRows(unsigned column, unsigned row, const std::vector<PictureRow>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("picture row " + std::to_string(i));
            const unsigned width = unsigned((rows[i].attributes.size() + 1) / 3);
            EXPECT_EQ(glyphs(column, unsigned(row + i), width), rows[i].glyphs);
            EXPECT_EQ(attributes(column, unsigned(row + i), width), rows[i].attributes);
        }
    }
};

}  // namespace quil::test
