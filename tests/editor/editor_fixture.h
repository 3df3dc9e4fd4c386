#pragma once
// The editor on a simulated PC with an 80 x 25 colour screen: a setup in
// force, an image in QUIL.BIN opened for the page slots, keys queued, and
// helpers that read the window back as glyphs and attributes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/program_rig.h"
#include "support/run_program.h"
#include "support/setup_files.h"

namespace quil::test {

// Scan codes of the extended keys the editor knows.
inline constexpr uint8_t ScanHome = 0x47, ScanUp = 0x48, ScanPgUp = 0x49, ScanLeft = 0x4B, ScanRight = 0x4D,
                         ScanEnd = 0x4F, ScanDown = 0x50, ScanPgDn = 0x51, ScanF1 = 0x3B;

// Attributes of the colour table the editor uses.
inline constexpr uint8_t AttrNormal = 0x78, AttrHotkey = 0x7F, AttrBlink = 0xFF, AttrData = 0x03, AttrCursor = 0x4F,
                         AttrTitle = 0x7B, AttrFrame = 0x70;
inline constexpr uint8_t AttrMarked = AttrData | 0x08, AttrAfterCursor = AttrCursor & ~0x08;

// Bytes that differ from address to address.
inline std::vector<uint8_t> patternImage(size_t size, uint32_t seed = 1) {
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed * 2654435761u + 12345u;
    for (auto& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = uint8_t(state >> 24);
    }
    return bytes;
}

inline std::string hex6(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", unsigned(value & 0xFFFFFF));
    return text;
}

// One simulated PC with a program; tests that need several fresh ones in a
// loop make one of these each.
class EditorRig : public ProgramRig {
public:
    std::vector<uint8_t> image;

    // `setup` as stored setup `number` and in force, with its geometry.
    void useSetup(const SetupRecord& setup, uint8_t number = 0) {
        SetupState& setups = program.setups();
        setups.block.storedSetups[number] = setup;
        setups.block.currentSetup = number;
        setups.selectStoredSetup();
        program.geometry().computeGeometry();
    }

    // QUIL.BIN holding `bytes` (by default a pattern of the image's size),
    // opened for the page slots; the console is then cleared.
    void openImage(std::vector<uint8_t> bytes = {}) {
        image = bytes.empty() ? patternImage(imageSize()) : std::move(bytes);
        openCacheHolding(image);
        pc.clearConsole();
    }
    // The usual start: an 8 KB image (2764 1x1) of the given file type.
    void openSmallImage(uint8_t fileType = FileBinary, uint32_t offset = 0) {
        useSetup(makeSetup(Rom2764, Split1x1, fileType, offset));
        openImage();
    }

    // Keys: characters as typed, extended keys by scan code.
    void type(const std::string& characters) { pc.pushKeys(characters); }
    void press(uint8_t scanCode, unsigned times = 1) {
        for (unsigned i = 0; i < times; ++i) pc.pushExtendedKey(scanCode);
    }
    // The go-to field: O, six or fewer digits, Enter.
    void goTo(uint32_t address) { type("o" + hex6(address) + "\r"); }

    // Runs the editor on the queued keys until they run out: the editor is
    // then waiting for the next key with its screen up.
    void editUntilKeysRunOut() {
        const std::optional<int> status = catchExit([&] { program.editor().runEditor(); });
        ASSERT_TRUE(status.has_value()) << "the editor returned";
        EXPECT_EQ(*status, 255);
        EXPECT_TRUE(pc.keyWaitRanOut()) << "the editor ended the run with status " << *status;
    }
    // Runs the editor on the queued keys, which must leave it (Esc in Browse).
    void editAndLeave() {
        const std::optional<int> status = catchExit([&] { program.editor().runEditor(); });
        EXPECT_FALSE(status.has_value()) << "the editor ended the run with status " << status.value_or(0);
        EXPECT_EQ(pc.keysWaiting(), 0u);
    }

    const EditorState& state() const { return program.editor().state(); }
    uint8_t byteAt(uint32_t address) { return program.pages().readImageByte(address); }

    uint8_t attribute(unsigned column, unsigned row) const { return uint8_t(cell(column, row) >> 8); }
    // The row address of dump row `row`.
    std::string rowAddress(unsigned row) const { return characters(3, row, 6); }
    std::string cursorField() const { return characters(18, 20, 6); }
};

class EditorTest : public ::testing::Test, public EditorRig {};

}  // namespace quil::test
