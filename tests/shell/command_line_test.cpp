// The command line: copying and upper-casing the tail, and the word grammar.
#include <gtest/gtest.h>

#include <string>

#include "shell/command_line.h"
#include "sim/sim_pc.h"

namespace quil {
namespace {

struct TailCase {
    std::string tail;
    std::string word;  // expected commandWord ("" when none)
    int digit;         // expected forcedSetup, -1 when none given
};

CommandLine scan(const std::string& tail) {
    sim::SimPc pc;
    pc.setCommandTail(tail);
    CommandLine line;
    line.copyCommandTail(pc);
    line.scanWords();
    return line;
}

TEST(CommandLine, WordsAndDigits) {
    // clang-format off
    const TailCase cases[] = {
        {"", "", -1},
        {" ", "", -1},
        {" /h", "/H", -1},
        {" prog.hex 3", "PROG.HEX", 3},
        {" 3 prog.hex", "PROG.HEX", 3},
        {"   PROG.HEX    7   ", "PROG.HEX", 7},
        {" 3 4", "", 4},
        {" a.hex b.hex", "B.HEX", -1},
        {" FILE.HEX /H", "/H", -1},
        {" /H FILE.HEX", "FILE.HEX", -1},
        {" 2764.HEX", "2764.HEX", -1},
        {" 12", "12", -1},
        {" mono 3", "MONO", 3},
        {"\tPROG.HEX 3", "", -1},        // a TAB ends the command line
        {" PROG.HEX\t3", "PROG.HEX", -1},
        {" PROG.HEX\x01" "5", "PROG.HEX", -1},
        {" c:\\dir\\file.hex", "C:\\DIR\\FILE.HEX", -1},
        {" \xe4x.hex", "\xe4X.HEX", -1},  // only a to z are upper-cased
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE("tail [" + c.tail + "]");
        CommandLine line = scan(c.tail);
        EXPECT_EQ(std::string(line.commandWord), c.word);
        EXPECT_EQ(line.wordGiven, !c.word.empty());
        EXPECT_EQ(line.forcedSetupGiven, c.digit >= 0);
        if (c.digit >= 0) {
            EXPECT_EQ(line.forcedSetup, c.digit);
        }
    }
}

TEST(CommandLine, OnlyTheFirst64CharactersCount) {
    // 60 characters of padding, then a word that the 64th character cuts.
    std::string tail = std::string(59, ' ') + "ABCDEFGH 5";
    CommandLine line = scan(tail);
    EXPECT_EQ(std::string(line.commandWord), "ABCDE");
    EXPECT_FALSE(line.forcedSetupGiven);
    EXPECT_EQ(line.commandTail[64], 0);
}

TEST(CommandLine, KeywordsMatchOnlyWhole) {
    const std::pair<std::string, bool> cases[] = {
        {" /h", true}, {" /H", true}, {" /HELP", false}, {" /", false}, {" H", false},
    };
    for (const auto& [tail, isHelp] : cases) {
        SCOPED_TRACE(tail);
        EXPECT_EQ(scan(tail).wordIs("/H"), isHelp);
    }
    EXPECT_TRUE(scan(" edit").wordIs("EDIT"));
    EXPECT_FALSE(scan(" editor").wordIs("EDIT"));
    EXPECT_FALSE(scan("").wordIs("EDIT"));
}

}  // namespace
}  // namespace quil
