#pragma once
// A fresh program on a simulated PC with an 80 x 25 colour screen, and
// helpers that read window cells back as glyphs and attributes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "support/program_rig.h"
#include "support/run_program.h"

namespace quil::test {

class SetupTest : public ::testing::Test, public ProgramRig {
protected:
    SetupState& setups = program.setups();
    SetupRecord& live = program.setups().liveSetup;

    // The attributes of `count` cells from (column, row): "78 0C 07".
    std::string attributes(unsigned column, unsigned row, unsigned count) const {
        std::string text;
        for (unsigned i = 0; i < count; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", unsigned(cell(column + i, row) >> 8));
            if (i) text += ' ';
            text += hex;
        }
        return text;
    }

    // `count` times the attribute, in the form of attributes().
    static std::string same(uint8_t attribute, unsigned count) {
        std::string text;
        for (unsigned i = 0; i < count; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", unsigned(attribute));
            if (i) text += ' ';
            text += hex;
        }
        return text;
    }

    // Runs the menu on the keys queued so far. The sim ends a run whose keys
    // run out with status 255; that fails the test.
    std::optional<MenuResult> runMenu() {
        std::optional<MenuResult> result;
        const std::optional<int> status = catchExit([&] { result = program.menu().setupMenu(); });
        EXPECT_FALSE(status.has_value()) << "the menu ended the run with status " << status.value_or(0);
        return result;
    }

    // Runs the menu with the screen kept open afterwards, as from the editor.
    std::optional<MenuResult> runMenuKeepingScreen() {
        program.flags().editorActive = true;
        return runMenu();
    }
};

}  // namespace quil::test
