// Key codes, upper-casing, hex digits and key tables.
#include "console_fixture.h"

#include "support/run_program.h"

namespace quil::test {
namespace {

// Pushes keys into the simulated PC and checks the one-byte codes that polling and reading return.
// Extended keys are folded into the same byte range as characters, which lets a single key table
// serve both. The KeyTables tests need no console: they look codes up with dispatchKey, which
// returns a pointer to the action found, or null.
TEST_F(ConsoleTest, PollKeyReportsNothingWaiting) {
    uint8_t code = 0x55;
    EXPECT_FALSE(console.pollKey(code));
    // The preset 55 shows that a poll without a key leaves the caller's variable alone.
    EXPECT_EQ(code, 0x55);
}

struct ExtendedCase {
    const char* key;
    uint8_t scanCode;
    uint8_t code;
};

// Bit 7 is set on top of the scan code: 48 becomes C8, and 0 becomes 80. F11 has scan code 85,
// where the bit is already set, so it stays 85.
TEST_F(ConsoleTest, ExtendedKeysBecomeTheirScanCodeWithBitSeven) {
    // clang-format off
    const ExtendedCase cases[] = {
        {"Home", 0x47, KeyHome},       {"Up", 0x48, KeyUp},
        {"PgUp", 0x49, KeyPgUp},       {"Left", 0x4B, KeyLeft},
        {"Right", 0x4D, KeyRight},     {"End", 0x4F, KeyEnd},
        {"Down", 0x50, KeyDown},       {"PgDn", 0x51, KeyPgDn},
        {"Ctrl+Left", 0x73, KeyCtrlLeft}, {"Ctrl+Right", 0x74, KeyCtrlRight},
        {"F1", 0x3B, 0xBB},            {"F11", 0x85, 0x85},
        {"scan code 0", 0x00, 0x80},
    };
    // clang-format on
    for (const ExtendedCase& c : cases) {
        SCOPED_TRACE(c.key);
        pc.pushExtendedKey(c.scanCode);
        uint8_t code = 0;
        ASSERT_TRUE(console.pollKey(code));
        EXPECT_EQ(code, c.code);
        // One poll must take the whole key, or its remainder would be read as another key.
        EXPECT_EQ(pc.keysWaiting(), 0u);
    }
    // The table above compares with named constants, so these two lines pin the numbers behind
    // them.
    EXPECT_EQ(KeyUp, 0xC8);
    EXPECT_EQ(KeyCtrlRight, 0xF4);
}

TEST_F(ConsoleTest, OrdinaryKeysAreTheirCharacters) {
    pc.pushKeys("\r\x1b\x08 a~");
    for (uint8_t expected : {0x0D, 0x1B, 0x08, 0x20, 0x61, 0x7E}) {
        SCOPED_TRACE(int(expected));
        EXPECT_EQ(console.readKey(), expected);
    }
}

// Folding makes the two indistinguishable: character C8 and the Up arrow give the same byte.
TEST_F(ConsoleTest, TypedCharacterC8ActsAsUp) {
    pc.pushKey(0xC8);
    EXPECT_EQ(console.readKeyUpper(), KeyUp);
}

TEST_F(ConsoleTest, ReadKeyIdlesBetweenEmptyPollsUntilAKeyComes) {
    // Without a limit this read would wait forever, as no key is queued. When the limit is reached
    // the program exits with status 255, which catchExit returns.
    pc.setKeyWaitLimit(10);
    auto status = catchExit([&] { console.readKey(); });
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 255);
    EXPECT_TRUE(pc.keyWaitRanOut());
    EXPECT_GE(pc.idleCalls(), 4u);  // one between every two empty polls
}

TEST_F(ConsoleTest, ReadKeyUpperRaisesLettersOnly) {
    // The brace is 7B, right after z at 7A, so it would reveal a letter range that is one too
    // long.
    pc.pushKeys("r{");
    pc.pushExtendedKey(0x48);
    EXPECT_EQ(console.readKeyUpper(), 'R');
    EXPECT_EQ(console.readKeyUpper(), '{');
    EXPECT_EQ(console.readKeyUpper(), KeyUp);
}

enum class Act { First, Second, Third, Fourth };

// R appears twice to show that order decides, and the end entry carries an action that a lookup
// must not return.
constexpr KeyBinding<Act> Table[] = {
    {'R', Act::First}, {KeyUp, Act::Second}, {'R', Act::Third}, {KeyEnter, Act::Fourth}, {KeyTableEnd, Act::First},
};

TEST(KeyTables, DispatchFindsTheFirstEntryForTheCode) {
    const Act* action = dispatchKey(uint8_t('R'), Table);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(*action, Act::First);
    action = dispatchKey(KeyEnter, Table);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(*action, Act::Fourth);
}

TEST(KeyTables, LowerCaseMatchesAfterTheCallerRaisesIt) {
    // Codes are compared exactly, so a caller that wants either case must raise the key first.
    EXPECT_EQ(dispatchKey(uint8_t('r'), Table), nullptr);
    const Act* action = dispatchKey(toUpper('r'), Table);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(*action, Act::First);
}

TEST(KeyTables, UnknownCodesAndTheEndMarkNeverMatch) {
    EXPECT_EQ(dispatchKey(uint8_t('~'), Table), nullptr);
    EXPECT_EQ(dispatchKey(KeyDown, Table), nullptr);
    // A table may consist of the end entry alone, and then nothing matches.
    constexpr KeyBinding<Act> Empty[] = {{KeyTableEnd, Act::Second}};
    EXPECT_EQ(dispatchKey(uint8_t('~'), Empty), nullptr);
    EXPECT_EQ(dispatchKey(uint8_t('R'), Empty), nullptr);
}

}  // namespace
}  // namespace quil::test
