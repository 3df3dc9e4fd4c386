#pragma once
// A console on a fresh simulated PC, with helpers that read window cells
// back as bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/console.h"
#include "sim/sim_pc.h"

namespace quil::test {

class ConsoleTest : public ::testing::Test {
protected:
    sim::SimPc pc;
    SetupState setups{};
    Console console{pc, setups};

    // The cell of the 80 x 25 window at (column, row), for a window that
    // starts at video memory `origin` on a screen `columns` cells wide.
    uint16_t windowCell(unsigned column, unsigned row, uint16_t segment = VideoSegmentColour, uint16_t origin = 0,
                        uint16_t columns = 80) const {
        return pc.cell(segment, uint16_t(origin + 2 * (row * columns + column)));
    }

    // Characters of `count` window cells from (column, row).
    std::string windowChars(unsigned column, unsigned row, unsigned count) const {
        std::string text;
        for (unsigned i = 0; i < count; ++i) text += char(windowCell(column + i, row) & 0xFF);
        return text;
    }

    // Attributes of `count` window cells from (column, row).
    std::string windowAttributes(unsigned column, unsigned row, unsigned count) const {
        std::string attributes;
        for (unsigned i = 0; i < count; ++i) attributes += char(windowCell(column + i, row) >> 8);
        return attributes;
    }

    // Fills the first `cells` cells of a segment with a pattern no cell of
    // it repeats within 7920 cells.
    void fillVideo(uint16_t segment, unsigned cells) {
        for (unsigned i = 0; i < cells; ++i) pc.setCell(segment, uint16_t(2 * i), uint16_t(0x1000 + i));
    }
};

}  // namespace quil::test
