/*
 * Checks the loader's hex digit and byte readers on an opened file, without running a whole load.
 * The tests open a short text, call the readers directly and look at the value, the record sum or
 * the next unread character. That character shows how much input a failed read has used up.
 */
#include <gtest/gtest.h>

#include "formats/load_harness.h"

namespace quil::test {
namespace {

class HexLexer : public testing::Test {
protected:
    void open(const std::string& text) { run.prepare(text); }
    Loader& loader() { return run.program->loader; }
    // The next character of the file, or -1 at its end.
    int nextCharacter() {
        uint8_t c;
        // The byte widens to int, so FF gives 255 and stays distinct from the -1 for the end.
        return run.program->files.readFileByte(c) ? c : -1;
    }
    // googletest builds a new fixture for each test, so no open file or record sum carries over.
    LoadHarness run{loadSetup(FileHex)};
};

TEST_F(HexLexer, DigitValuesFollowTheConsoleForEveryCharacter) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += char(c);
    open(all);
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        uint8_t expected = 0xEE, actual = 0xEE;
        bool isDigit = Console::hexDigitValue(uint8_t(c), expected);
        EXPECT_EQ(loader().readHexDigit(actual), isDigit);
        if (isDigit) {
            EXPECT_EQ(actual, expected);
        }
    }
    uint8_t value;
    EXPECT_FALSE(loader().readHexDigit(value));
    EXPECT_FALSE(run.program->files.fileOpen());
}

TEST_F(HexLexer, ByteIsHighDigitFirstAndFeedsTheRecordSum) {
    open("a5Fe");
    loader().recordSum = 0x10;
    uint8_t value;
    ASSERT_TRUE(loader().readHexByte(value));
    EXPECT_EQ(value, 0xA5);
    ASSERT_TRUE(loader().readHexByte(value));
    EXPECT_EQ(value, 0xFE);
    // 0x10 + 0xA5 + 0xFE = 0x1B3, of which the 8-bit sum keeps B3.
    EXPECT_EQ(loader().recordSum, uint8_t(0x10 + 0xA5 + 0xFE));
}

TEST_F(HexLexer, FailedFirstDigitConsumesOneCharacter) {
    open("G12");
    uint8_t value;
    EXPECT_FALSE(loader().readHexByte(value));
    EXPECT_EQ(nextCharacter(), '1');
    EXPECT_EQ(loader().recordSum, 0);
}

// The G is used up as a second digit and not tried again as a first one. The 1 is lost with it,
// and neither reaches the record sum.
TEST_F(HexLexer, FailedSecondDigitConsumesBothCharacters) {
    open("1G2");
    uint8_t value;
    EXPECT_FALSE(loader().readHexByte(value));
    EXPECT_EQ(nextCharacter(), '2');
    EXPECT_EQ(loader().recordSum, 0);
}

TEST_F(HexLexer, EndOfFileFailsAndClosesTheFile) {
    open("7");
    uint8_t value;
    EXPECT_FALSE(loader().readHexByte(value));
    EXPECT_FALSE(run.program->files.fileOpen());
}

TEST_F(HexLexer, RunOfBytesStopsAtTheFirstFailure) {
    open("0102x304");
    uint8_t bytes[4] = {};
    EXPECT_FALSE(loader().readHexBytes(bytes, 4));
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(nextCharacter(), '3');  // "x" was taken as a first digit
}

}  // namespace
}  // namespace quil::test
