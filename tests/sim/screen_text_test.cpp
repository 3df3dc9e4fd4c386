// Reading the screen back: code page 437 text, the attribute map and golden files.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "pc/code_page_437.h"
#include "support/screen_text.h"

namespace quil::test {
namespace {

// Stores characters and attributes in simulated video memory and checks how they come back as
// UTF-8 text, as a hex attribute map and in comparisons with golden files. putText takes code page
// 437 bytes and writes one 16-bit cell for each, two bytes apart, with the attribute in the high
// byte; line builds the 80-column row expected back. The golden file tests share a fixture that
// gives them a temporary directory and clears QUIL_UPDATE_GOLDEN, the variable that turns
// comparing into writing.
void putText(sim::SimPc& pc, uint16_t segment, uint16_t offset, const std::string& bytes, uint8_t attribute) {
    for (size_t i = 0; i < bytes.size(); ++i)
        pc.videoStore(segment, uint16_t(offset + 2 * i), uint16_t(attribute << 8 | uint8_t(bytes[i])));
}

// One screen line: `start` (of `glyphs` characters on the screen) padded with blanks.
std::string line(const std::string& start, size_t glyphs) { return start + std::string(80 - glyphs, ' ') + "\n"; }
// Counts bytes, so it suits ASCII only: ╔ takes three bytes in UTF-8 and would cost the row two
// blanks of padding. Other text passes its glyph count.
std::string line(const std::string& ascii) { return line(ascii, ascii.size()); }

// Byte 0x00 gives a blank like 0x20, so zeroed memory reads as spaces, while 0xFF gives a no-break
// space.
TEST(Cp437, GlyphsOfTheCodePage) {
    struct Case {
        uint8_t byte;
        const char* utf8;
    } cases[] = {{0x00, " "}, {0x01, "☺"}, {0x0F, "☼"}, {0x1F, "▼"}, {0x20, " "}, {0x41, "A"},
                 {0x7E, "~"}, {0x7F, "⌂"}, {0x80, "Ç"}, {0x9E, "₧"}, {0xB0, "░"}, {0xC9, "╔"},
                 {0xCD, "═"}, {0xDB, "█"}, {0xE1, "ß"}, {0xE6, "µ"}, {0xFE, "■"}, {0xFF, "\u00A0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("byte " + std::to_string(c.byte));
        std::string out;
        pc::appendCp437Glyph(out, c.byte);
        EXPECT_EQ(out, c.utf8);
    }
}

TEST(ScreenText, RendersTheWindowAsUtf8Lines) {
    sim::SimPc pc;
    putText(pc, 0xB800, 0, "\xC9\xCD\xCD\xBB QUIL", 0x1F);
    // Row 24, column 76: the four cells fill columns 76 to 79, so nothing pads the last row on the
    // right.
    putText(pc, 0xB800, 2 * 80 * 24 + 2 * 76, "\x01\xB1\x7F\xFE", 0x70);
    std::string text = screenText(pc);
    std::string expected = line("╔══╗ QUIL", 9);
    for (int row = 1; row < 24; ++row) expected += line("");
    expected += std::string(76, ' ') + "☺▒⌂■\n";
    EXPECT_EQ(text, expected);
}

TEST(ScreenText, ReadsAnOffsetWindowOnTheMonoSegment) {
    sim::SimPc pc;
    // Row 12, column 26 of a 132-column screen, byte 3220. An 80-column window there leaves 26
    // columns on either side.
    const uint16_t offset = 2 * (12 * 132 + 26);
    putText(pc, 0xB000, offset, "mono", 0x07);
    putText(pc, 0xB000, offset - 2, "X", 0x07);  // left of the window
    std::string text = screenText(pc, 0xB000, offset, 132);
    EXPECT_EQ(text.substr(0, 81), line("mono"));
    EXPECT_EQ(screenText(pc).substr(0, 81), line(""));  // the colour area is untouched
}

TEST(AttributeMap, ShowsEachCellAsTwoHexDigits) {
    sim::SimPc pc;
    putText(pc, 0xB800, 0, "ab", 0x1F);
    putText(pc, 0xB800, 2 * (80 * 24 + 79), "z", 0xA0);
    std::string map = attributeMap(pc);
    // A row is 80 cells of two digits plus a newline, 161 characters.
    ASSERT_EQ(map.size(), 25u * 161u);
    EXPECT_EQ(map.substr(0, 8), "1F1F0000");
    // Skips 24 rows and the 79 cells (158 digits) before the last one.
    EXPECT_EQ(map.substr(24 * 161 + 158, 3), "A0\n");
}

class GoldenFiles : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's
        // directory.
        dir =
            std::filesystem::temp_directory_path() / ("quil-golden-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // A value inherited from the shell would make expectGolden write the files these tests
        // want compared.
        unsetenv("QUIL_UPDATE_GOLDEN");
    }
    void TearDown() override {
        unsetenv("QUIL_UPDATE_GOLDEN");
        std::filesystem::remove_all(dir);
    }
};

TEST_F(GoldenFiles, MatchingFilePasses) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before expectGolden reads it.
    std::ofstream((dir / "g.txt").string()) << "same\n";
    expectGolden("same\n", (dir / "g.txt").string());
}

TEST_F(GoldenFiles, DifferenceFails) {
    std::ofstream((dir / "g.txt").string()) << "one\ntwo\n";
    EXPECT_NONFATAL_FAILURE(expectGolden("one\nTWO\n", (dir / "g.txt").string()), "line 2");
}

TEST_F(GoldenFiles, MissingFileFailsAndIsNotWritten) {
    EXPECT_NONFATAL_FAILURE(expectGolden("text\n", (dir / "none.txt").string()), "missing");
    EXPECT_FALSE(std::filesystem::exists(dir / "none.txt"));
}

TEST_F(GoldenFiles, UpdateVariableWritesTheFile) {
    setenv("QUIL_UPDATE_GOLDEN", "1", 1);
    // The directory sub does not exist yet, so the update has to create it too.
    expectGolden("fresh\n", (dir / "sub" / "new.txt").string());
    std::ifstream in((dir / "sub" / "new.txt").string());
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "fresh\n");
}

}  // namespace
}  // namespace quil::test
