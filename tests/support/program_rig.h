#pragma once
// One simulated PC with a fresh program on it: what every test of the
// program's parts starts from. Tests that need several fresh ones in a loop
// make one rig each.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/screen_text.h"

namespace quil::test {

class ProgramRig {
public:
    sim::SimPc pc;
    ProgramParts program = makeProgram(pc);

    // `setup` in force, with its geometry.
    void useLiveSetup(const SetupRecord& setup) {
        program.setups().liveSetup = setup;
        program.geometry().computeGeometry();
    }
    uint32_t imageSize() const { return program.geometry().imageSize(); }
    // QUIL.BIN holding `bytes`, opened for the page slots.
    void openCacheHolding(const std::vector<uint8_t>& bytes) {
        pc.putFile("QUIL.BIN", bytes);
        ASSERT_FALSE(catchExit([&] { program.cache().openCacheFile(); }));
    }

    // The 80 x 25 colour window read back: one cell, the glyphs of `count`
    // cells from (column, row) as UTF-8, their characters as bytes, and the
    // whole screen as text and attribute map.
    uint16_t cell(unsigned column, unsigned row) const;
    std::string glyphs(unsigned column, unsigned row, unsigned count) const;
    std::string characters(unsigned column, unsigned row, unsigned count) const;
    std::string screen() const;
};

}  // namespace quil::test
