#pragma once
// Reading the simulated PC's screen back as text, and golden files.
#include <cstdint>
#include <string>

#include "sim/sim_pc.h"

namespace quil::test {

// The 80 x 25 window at video memory `offset` (`columns` cells per screen
// row) as 25 UTF-8 lines, each ended by "\n": code page 437 glyphs as
// Unicode, the byte 0x00 as a blank.
std::string screenText(const sim::SimPc& pc, uint16_t segment = 0xB800, uint16_t offset = 0, uint16_t columns = 80);

// The same window's attributes: 25 lines of 80 cells, each cell two
// upper-case hex digits with no separator (160 characters), each ended by "\n".
std::string attributeMap(const sim::SimPc& pc, uint16_t segment = 0xB800, uint16_t offset = 0, uint16_t columns = 80);

// Compares `actual` with the golden file at `goldenPath` (relative to the
// source tree, e.g. "tests/setup/golden/menu.txt"; an absolute path is used
// as it is) and fails the test on any difference or when the file is
// missing. With QUIL_UPDATE_GOLDEN=1 in the environment it writes the file
// instead (making its directory) and says so on the test's output.
void expectGolden(const std::string& actual, const std::string& goldenPath);

}  // namespace quil::test
