// The simulated PC's console: captured output, the key queue with extended
// keys, the end of a run that waits for keys forever, and the command tail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim_pc.h"

namespace quil::sim {
namespace {

std::vector<int> drainKeys(SimPc& pc) {
    std::vector<int> bytes;
    uint8_t character;
    while (pc.dosDirectInput(character)) bytes.push_back(character);
    return bytes;
}

TEST(SimConsole, CharacterOutputIsCapturedByteForByte) {
    SimPc pc;
    for (uint8_t byte : {uint8_t('A'), uint8_t(0x0D), uint8_t(0x0A), uint8_t(0x07), uint8_t(0xC9), uint8_t(0x00)})
        pc.dosCharOut(byte);
    EXPECT_EQ(pc.consoleOutput(), std::string("A\r\n\a\xC9", 5) + '\0');
    pc.clearConsole();
    EXPECT_EQ(pc.consoleOutput(), "");
}

TEST(SimConsole, KeysComeInOrderWithExtendedKeysAsZeroThenScanCode) {
    SimPc pc;
    pc.pushKey('a');
    pc.pushExtendedKey(0x48);  // up arrow
    pc.pushKeys("E\r");
    pc.pushExtendedKey(0x3B);  // F1
    EXPECT_EQ(pc.keysWaiting(), 7u);
    EXPECT_EQ(drainKeys(pc), (std::vector<int>{'a', 0x00, 0x48, 'E', '\r', 0x00, 0x3B}));
    uint8_t character = 0x55;
    EXPECT_FALSE(pc.dosDirectInput(character));
    EXPECT_EQ(character, 0x55);  // untouched when nothing waits
}

TEST(SimConsole, WaitingForKeysThatNeverComeEndsTheRunWith255) {
    SimPc pc;
    pc.setKeyWaitLimit(50);
    pc.pushKey('x');
    uint8_t character;
    int polls = 0;
    try {
        for (;;) {  // the program's key loop: poll, give up the time slice
            if (!pc.dosDirectInput(character)) pc.dosIdle();
            ++polls;
        }
    } catch (const Terminated& end) {
        EXPECT_EQ(end.status, 255);
    }
    EXPECT_TRUE(pc.keyWaitRanOut());
    EXPECT_EQ(polls, 1 + 25);  // the key, then 25 rounds of two waits each
    EXPECT_EQ(pc.idleCalls(), 25u);
}

TEST(SimConsole, AKeyResetsTheWaitTally) {
    SimPc pc;
    pc.setKeyWaitLimit(10);
    uint8_t character;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 10; ++i) ASSERT_FALSE(pc.dosDirectInput(character));
        pc.pushKey('k');
        ASSERT_TRUE(pc.dosDirectInput(character));
    }
    EXPECT_FALSE(pc.keyWaitRanOut());
    EXPECT_EQ(SimPc::DefaultKeyWaitLimit, SimPc().keyWaitLimit());
}

TEST(SimConsole, TerminateThrowsTheReturnCode) {
    SimPc pc;
    for (uint8_t code : {uint8_t(0), uint8_t(1), uint8_t(255)}) {
        SCOPED_TRACE("code " + std::to_string(code));
        try {
            pc.dosTerminate(code);
        } catch (const Terminated& end) {
            EXPECT_EQ(end.status, code);
            continue;
        }
        ADD_FAILURE() << "dosTerminate returned";
    }
}

TEST(SimCommandTail, HoldsLengthBytesAndCr) {
    // clang-format off
    struct Case {
        std::string tail;
        size_t kept;
    } cases[] = {{"", 0}, {" PROG.HEX 3", 11}, {std::string(126, 'x'), 126}, {std::string(127, 'y'), 126},
                 {std::string(200, 'z'), 126}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("tail of " + std::to_string(c.tail.size()) + " bytes");
        SimPc pc;
        pc.setCommandTail(c.tail);
        EXPECT_EQ(pc.pspByte(0x80), c.kept);
        std::string bytes;
        for (size_t i = 0; i < c.kept; ++i) bytes += char(pc.pspByte(uint8_t(0x81 + i)));
        EXPECT_EQ(bytes, c.tail.substr(0, c.kept));
        EXPECT_EQ(pc.pspByte(uint8_t(0x81 + c.kept)), 0x0D);
        if (0x82 + c.kept <= 0xFF) {
            EXPECT_EQ(pc.pspByte(uint8_t(0x82 + c.kept)), 0);
        }
        EXPECT_EQ(pc.pspByte(0x00), 0);
        EXPECT_EQ(pc.pspByte(0x7F), 0);
    }
}

TEST(SimCommandTail, ANewTailReplacesTheOldOneCompletely) {
    SimPc pc;
    pc.setCommandTail(" EDIT 4");
    pc.setCommandTail(" /H");
    EXPECT_EQ(pc.pspByte(0x80), 3);
    EXPECT_EQ(pc.pspByte(0x84), 0x0D);
    EXPECT_EQ(pc.pspByte(0x85), 0);
}

}  // namespace
}  // namespace quil::sim
