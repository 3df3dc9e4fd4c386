// The command tail built from the program's arguments as DOS builds it.
#include "pc/command_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quil::pc {
namespace {

// The tail's bytes after the length byte, up to and including the CR.
std::string tailBytes(const CommandTail& tail) {
    std::string bytes;
    // The counter is wider than a byte on purpose: a uint8_t would wrap from 0xFF to 0 and never
    // end the loop when no CR turns up.
    for (unsigned offset = CommandTail::TextOffset; offset <= 0xFF; ++offset) {
        bytes += char(tail.pspByte(uint8_t(offset)));
        if (bytes.back() == '\r') break;
    }
    return bytes;
}

TEST(CommandTailTest, ABlankThenTheWordsJoinedByBlanksThenCR) {
    struct Case {
        std::vector<std::string> words;
        std::string bytes;
    } cases[] = {
        {{}, "\r"},
        {{"PROG.HEX", "3"}, " PROG.HEX 3\r"},
        {{"/h"}, " /h\r"},
        {{"edit", "", "5"}, " edit  5\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        CommandTail tail(c.words);
        EXPECT_EQ(tailBytes(tail), c.bytes);
        // The length byte counts the leading blank but not the CR: " PROG.HEX 3" gives 11, and no
        // words at all give 0.
        EXPECT_EQ(tail.pspByte(CommandTail::LengthOffset), c.bytes.size() - 1);
    }
}

TEST(CommandTailTest, TheTailIsCutAt126BytesBeforeItsCR) {
    for (size_t length : {125u, 126u, 127u, 300u}) {
        SCOPED_TRACE(length);
        CommandTail tail(std::vector<std::string>{std::string(length - 1, 'A')});  // plus the leading blank
        // The text area runs from 0x81 to 0xFF, 127 bytes, and the CR needs one of them. Lengths
        // 125 and 126 pass whole; 127 and 300 are cut.
        size_t kept = std::min<size_t>(length, 126);
        EXPECT_EQ(tail.length(), kept);
        EXPECT_EQ(tail.pspByte(uint8_t(CommandTail::TextOffset + kept)), '\r');
        EXPECT_EQ(tailBytes(tail), " " + std::string(kept - 1, 'A') + "\r");
    }
}

TEST(CommandTailTest, TheArgumentsAfterTheProgramNameAreTheWords) {
    const char* argv[] = {"/usr/bin/quil", "prog.hex", "3"};
    CommandTail tail(3, argv);
    EXPECT_EQ(tailBytes(tail), " prog.hex 3\r");
    // One blank, eight letters, one blank and one digit; argv[0] adds nothing.
    EXPECT_EQ(tail.length(), 11);
}

TEST(CommandTailTest, TheRestOfThePrefixReadsZero) {
    CommandTail tail(std::vector<std::string>{"X"});
    // For "X" the length, blank, letter and CR take 0x80 to 0x83, so 0x84 is the first byte after
    // the tail.
    for (unsigned offset : {0x00u, 0x2Cu, 0x7Fu, 0x84u, 0xFFu}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(tail.pspByte(uint8_t(offset)), 0);
    }
}

}  // namespace
}  // namespace quil::pc
