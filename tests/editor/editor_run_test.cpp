// Whole runs of QUIL EDIT on the simulated PC: the status lines, the exit
// status, QUIL.BIN changed as typed, the DOS screen given back.
#include <gtest/gtest.h>

#include <cstring>

#include "editor_fixture.h"

namespace quil::test {
namespace {

const std::string Getting = "Getting setup file...\r\n";
const std::string Opening = "Opening cache file...\r\n";
const std::string Closing = "Closing cache file...\r\n";
const std::string Saving = "Saving setup file...\r\n";

TEST(EditorRun, EditsReachQuilBinAndTheRunEndsWithStatusZero) {
    sim::SimPc pc;
    pc.putFile("QUIL.SET", setupFileWith(makeSetup(Rom2764, Split1x1, FileBinary)));
    const std::vector<uint8_t> image = patternImage(0x2000);
    pc.putFile("QUIL.BIN", image);
    for (uint16_t i = 0; i < 2000; ++i)
        pc.setCell(VideoSegmentColour, uint16_t(2 * i), uint16_t(0x1700 | ('a' + i % 26)));
    const std::vector<uint16_t> dosScreen = pc.windowCells(VideoSegmentColour, 0, 80);
    pc.pushKeys("o1000\rhdead\r");            // DE AD at 1000
    pc.pushKeys("o1ff0\rtHello, World\x1B");  // text at 1FF0, lower case kept
    pc.pushKeys("o10\rf");                    // fill 10..13 with the byte at 10
    for (int i = 0; i < 3; ++i) pc.pushExtendedKey(ScanRight);
    pc.pushKeys("\r\x1B");
    EXPECT_EQ(runProgram(pc, " EDIT"), 0);

    std::vector<uint8_t> expected = image;
    expected[0x1000] = 0xDE;
    expected[0x1001] = 0xAD;
    std::memcpy(expected.data() + 0x1FF0, "Hello, World", 12);
    std::fill(expected.begin() + 0x10, expected.begin() + 0x14, image[0x10]);
    EXPECT_EQ(pc.file("QUIL.BIN"), expected);
    EXPECT_EQ(pc.consoleOutput(), Banner + Getting + Opening + Closing + "\r\n");
    EXPECT_EQ(pc.windowCells(VideoSegmentColour, 0, 80), dosScreen);
    EXPECT_EQ(pc.keysWaiting(), 0u);
    EXPECT_EQ(pc.openHandles(), 0u);
}

// The digit selects the setup for this run; without a save QUIL.SET stays.
TEST(EditorRun, DigitSelectsTheSetupAndTheFileIsNotWritten) {
    sim::SimPc pc;
    SetupBlock block{};
    block.storedSetups[3] = makeSetup(Rom27256, Split1x2, FileBinary);
    const std::vector<uint8_t> file(block.bytes(), block.bytes() + SetupFileSize);
    pc.putFile("QUIL.SET", file);
    pc.pushKey(0x1B);
    EXPECT_EQ(runProgram(pc, " edit 3"), 0);
    EXPECT_EQ(pc.file("QUIL.SET"), file);
    EXPECT_EQ(pc.file("QUIL.BIN"), std::vector<uint8_t>(0x10000, 0xFF));  // created for 64 KB
}

// Whatever CacheMode says, an image of the right length is kept; one of the
// wrong length is made afresh with the mode's fill byte.
TEST(EditorRun, CacheFileKeptOrMadeAfresh) {
    struct Case {
        const char* name;
        uint8_t cacheMode;
        size_t length;  // 0: missing
        uint8_t fill;   // of a fresh file
    };
    const Case cases[] = {
        {"New(00), right length, kept", CacheNew00, 0x2000, 0},
        {"New(FF), right length, kept", CacheNewFF, 0x2000, 0},
        {"Update, missing", CacheUpdate, 0, 0xFF},
        {"New(00), one byte short", CacheNew00, 0x1FFF, 0x00},
        {"New(FF), one byte long", CacheNewFF, 0x2001, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimPc pc;
        pc.putFile("QUIL.SET", setupFileWith(makeSetup(Rom2764, Split1x1, FileBinary, 0, c.cacheMode)));
        const std::vector<uint8_t> old = patternImage(c.length);
        if (c.length) pc.putFile("QUIL.BIN", old);
        pc.pushKeys("ta\x1B\x1B");
        EXPECT_EQ(runProgram(pc, " EDIT"), 0);
        std::vector<uint8_t> expected = c.length == 0x2000 ? old : std::vector<uint8_t>(0x2000, c.fill);
        expected[0] = 'a';
        EXPECT_EQ(pc.file("QUIL.BIN"), expected);
        EXPECT_EQ(pc.consoleOutput(), Banner + Getting + Opening + Closing + "\r\n");
    }
}

// The status lines of an accepted setup command come between those of the
// run; the new setup holds from then on and is saved.
TEST(EditorRun, AcceptedSetupCommandSavesAndReopens) {
    sim::SimPc pc;
    const SetupRecord setup = makeSetup(Rom27128, Split1x1, FileBinary);
    pc.putFile("QUIL.SET", setupFileWith(setup, 2));
    pc.putFile("QUIL.BIN", patternImage(0x4000));
    pc.pushKeys("hab\rsr\rhcd\x1B\x1B");  // AB at 0, 27128 -> 2764, CD at 1 of the fresh image
    EXPECT_EQ(runProgram(pc, " EDIT"), 0);
    SetupRecord after = setup;
    after.romType = Rom2764;
    EXPECT_EQ(pc.file("QUIL.SET"), setupFileWith(after, 2));
    std::vector<uint8_t> expected(0x2000, 0xFF);
    expected[1] = 0xCD;
    EXPECT_EQ(pc.file("QUIL.BIN"), expected);
    EXPECT_EQ(pc.consoleOutput(), Banner + Getting + Opening + Saving + Closing + Opening + Closing + "\r\n");
}

// Without a setup file the menu comes first; accepted, it is saved and the
// editor follows on the setup just chosen.
TEST(EditorRun, WithoutSetupFileTheAcceptedMenuLeadsIntoTheEditor) {
    sim::SimPc pc;
    pc.pushKeys("rrrrrr\r");  // 27040 -> 2764
    pc.pushKeys("t1\x1B\x1B");
    EXPECT_EQ(runProgram(pc, " EDIT"), 0);
    SetupBlock block{};
    block.storedSetups[0].romType = Rom2764;
    EXPECT_EQ(pc.file("QUIL.SET"), std::vector<uint8_t>(block.bytes(), block.bytes() + SetupFileSize));
    std::vector<uint8_t> expected(0x2000, 0xFF);
    expected[0] = '1';
    EXPECT_EQ(pc.file("QUIL.BIN"), expected);
    EXPECT_EQ(pc.consoleOutput(), Banner + Getting + Saving + Opening + Closing + "\r\n");
}

}  // namespace
}  // namespace quil::test
