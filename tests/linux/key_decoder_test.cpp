// Key decoding from tables of the byte sequences terminals send.
#include "linux/key_decoder.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace quil::host {
namespace {

// Bytes as a terminal delivers them: in bursts that arrive together, with a
// pause longer than the Esc wait between two bursts. A wait for a further
// byte of a sequence ends at the end of a burst; the next key's first read
// finds the next burst.
class BurstSource final : public KeyByteSource {
public:
    explicit BurstSource(std::vector<std::string> bursts) : bursts_(std::move(bursts)) {}

    bool nextByte(uint8_t& byte, int milliseconds) override {
        waits.push_back(milliseconds);
        pushBacksInARow_ = 0;
        if (hasPushedBack_) {
            hasPushedBack_ = false;
            byte = pushedBack_;
            return true;
        }
        if (burst_ < bursts_.size() && position_ >= bursts_[burst_].size() && milliseconds == 0) {
            ++burst_;
            position_ = 0;
        }
        if (burst_ >= bursts_.size() || position_ >= bursts_[burst_].size()) return false;
        byte = uint8_t(bursts_[burst_][position_++]);
        return true;
    }

    void pushBack(uint8_t byte) override {
        ++pushBacksInARow_;
        EXPECT_EQ(pushBacksInARow_, 1) << "more than one byte pushed back";
        EXPECT_FALSE(hasPushedBack_);
        hasPushedBack_ = true;
        pushedBack_ = byte;
    }

    std::vector<int> waits;

private:
    std::vector<std::string> bursts_;
    size_t burst_ = 0;
    size_t position_ = 0;
    bool hasPushedBack_ = false;
    uint8_t pushedBack_ = 0;
    int pushBacksInARow_ = 0;
};

struct Keys {
    std::vector<PcKey> keys;
    int swallowed = 0;
};

Keys decodeAll(BurstSource& source) {
    Keys result;
    PcKey key{};
    for (int guard = 0; guard < 1000; ++guard) {
        const KeyDecodeResult outcome = decodeKey(source, key);
        if (outcome == KeyDecodeResult::Empty) return result;
        if (outcome == KeyDecodeResult::Key) result.keys.push_back(key);
        if (outcome == KeyDecodeResult::Swallowed) ++result.swallowed;
    }
    ADD_FAILURE() << "the decoder never ran out of bytes";
    return result;
}

std::string printable(const std::vector<std::string>& bursts) {
    std::string text;
    for (const std::string& burst : bursts) {
        if (!text.empty()) text += " | ";
        for (unsigned char byte : burst) {
            if (byte == 0x1B) {
                text += "ESC ";
            } else if (byte < 0x20 || byte >= 0x7F) {
                char hex[8];
                snprintf(hex, sizeof hex, "%02X ", byte);
                text += hex;
            } else {
                text += char(byte);
                text += ' ';
            }
        }
    }
    return text;
}

std::string keysText(const std::vector<PcKey>& keys) {
    std::string text;
    for (const PcKey& key : keys) {
        char entry[16];
        snprintf(entry, sizeof entry, "(%02X,%02X) ", key.ascii, key.scan);
        text += entry;
    }
    return text;
}

struct DecodeCase {
    std::vector<std::string> bursts;
    std::vector<PcKey> expected;
};

constexpr PcKey Esc{0x1B, 0x01};
constexpr PcKey Enter{0x0D, 0x1C};
constexpr PcKey Backspace{0x08, 0x0E};
constexpr PcKey Up{0, 0x48}, Down{0, 0x50}, Left{0, 0x4B}, Right{0, 0x4D};
constexpr PcKey Home{0, 0x47}, End{0, 0x4F}, PgUp{0, 0x49}, PgDn{0, 0x51}, Ins{0, 0x52}, Del{0, 0x53};
constexpr PcKey CtrlLeft{0, 0x73}, CtrlRight{0, 0x74};
constexpr PcKey F1{0, 0x3B}, F2{0, 0x3C}, F4{0, 0x3E}, F5{0, 0x3F}, F6{0, 0x40}, F10{0, 0x44};
constexpr PcKey F11{0, 0x85}, F12{0, 0x86};

void expectDecodes(const std::vector<DecodeCase>& cases) {
    for (const DecodeCase& test : cases) {
        SCOPED_TRACE(printable(test.bursts));
        BurstSource source(test.bursts);
        const Keys decoded = decodeAll(source);
        EXPECT_EQ(keysText(decoded.keys), keysText(test.expected));
    }
}

TEST(KeyDecoder, OrdinaryKeysGiveTheirCharacterAndScanCode) {
    // clang-format off
    expectDecodes({
        {{"a"}, {{'a', 0x1E}}},
        {{"A"}, {{'A', 0x1E}}},
        {{"q"}, {{'q', 0x10}}},
        {{"1"}, {{'1', 0x02}}},
        {{"0"}, {{'0', 0x0B}}},
        {{" "}, {{' ', 0x39}}},
        {{"/"}, {{'/', 0x35}}},
        {{"~"}, {{'~', 0x29}}},
        {{"\t"}, {{0x09, 0x0F}}},
        {{"\x01"}, {{0x01, 0x1E}}},  // Ctrl + A
        {{"\x1a"}, {{0x1A, 0x2C}}},  // Ctrl + Z
        {{std::string(1, '\0')}, {{0x00, 0x03}}},  // Ctrl + Space
        {{"hi"}, {{'h', 0x23}, {'i', 0x17}}},
    });
    // clang-format on
}

TEST(KeyDecoder, EnterAndBackspaceInEitherForm) {
    // clang-format off
    expectDecodes({
        {{"\r"}, {Enter}},
        {{"\n"}, {Enter}},
        {{"\x7f"}, {Backspace}},
        {{"\x08"}, {Backspace}},
    });
    // clang-format on
}

TEST(KeyDecoder, XtermCursorAndEditingKeys) {
    // clang-format off
    expectDecodes({
        {{"\x1b[A"}, {Up}},     {{"\x1b[B"}, {Down}},  {{"\x1b[C"}, {Right}}, {{"\x1b[D"}, {Left}},
        {{"\x1b[H"}, {Home}},   {{"\x1b[F"}, {End}},   {{"\x1b[2~"}, {Ins}},  {{"\x1b[3~"}, {Del}},
        {{"\x1b[5~"}, {PgUp}},  {{"\x1b[6~"}, {PgDn}},
    });
    // clang-format on
}

TEST(KeyDecoder, ModifiersInCsiForms) {
    // clang-format off
    expectDecodes({
        {{"\x1b[1;5D"}, {CtrlLeft}},
        {{"\x1b[1;5C"}, {CtrlRight}},
        {{"\x1b[5D"}, {CtrlLeft}},            // older xterm
        {{"\x1b[1;2A"}, {Up}},                // Shift + Up is Up
        {{"\x1b[1;6C"}, {CtrlRight}},         // Ctrl + Shift
        {{"\x1b[1;3A"}, {{0, 0x98}}},         // Alt + Up
        {{"\x1b[1;9D"}, {{0, 0x9B}}},         // Meta + Left as Alt
        {{"\x1b[1;5H"}, {{0, 0x77}}},         // Ctrl + Home
        {{"\x1b[5;5~"}, {{0, 0x84}}},         // Ctrl + PgUp
        {{"\x1b[3;5~"}, {{0, 0x93}}},         // Ctrl + Del
        {{"\x1b[1;2P"}, {{0, 0x54}}},         // Shift + F1
        {{"\x1b[15;5~"}, {{0, 0x62}}},        // Ctrl + F5
        {{"\x1b[24;3~"}, {{0, 0x8C}}},        // Alt + F12
        {{"\x1b[Z"}, {{0, 0x0F}}},            // Shift + Tab
    });
    // clang-format on
}

TEST(KeyDecoder, Ss3Forms) {
    // clang-format off
    expectDecodes({
        {{"\x1bOA"}, {Up}},   {{"\x1bOB"}, {Down}}, {{"\x1bOC"}, {Right}}, {{"\x1bOD"}, {Left}},
        {{"\x1bOH"}, {Home}}, {{"\x1bOF"}, {End}},  {{"\x1bOP"}, {F1}},    {{"\x1bOQ"}, {F2}},
        {{"\x1bOS"}, {F4}},
        {{"\x1bO5D"}, {CtrlLeft}},             // old xterm with a modifier
        {{"\x1bOM"}, {Enter}},                 // keypad Enter
        {{"\x1bOp"}, {{'0', 0x52}}},           // keypad 0 in application mode
        {{"\x1bOk"}, {{'+', 0x4E}}},
    });
    // clang-format on
}

TEST(KeyDecoder, RxvtAndVt220Forms) {
    // clang-format off
    expectDecodes({
        {{"\x1bOd"}, {CtrlLeft}},  {{"\x1bOc"}, {CtrlRight}}, {{"\x1bOa"}, {{0, 0x8D}}},
        {{"\x1b[d"}, {Left}},      {{"\x1b[a"}, {Up}},         // Shift + arrows
        {{"\x1b[7~"}, {Home}},     {{"\x1b[8~"}, {End}},       {{"\x1b[1~"}, {Home}},
        {{"\x1b[4~"}, {End}},      {{"\x1b[7^"}, {{0, 0x77}}}, {{"\x1b[6^"}, {{0, 0x76}}},
        {{"\x1b[2$"}, {Ins}},      {{"\x1b[3@"}, {{0, 0x93}}},
    });
    // clang-format on
}

TEST(KeyDecoder, FunctionKeys) {
    // clang-format off
    expectDecodes({
        {{"\x1b[11~"}, {F1}}, {{"\x1b[12~"}, {F2}}, {{"\x1b[15~"}, {F5}}, {{"\x1b[17~"}, {F6}},
        {{"\x1b[21~"}, {F10}}, {{"\x1b[23~"}, {F11}}, {{"\x1b[24~"}, {F12}},
        {{"\x1b[[A"}, {F1}}, {{"\x1b[[E"}, {F5}},  // Linux console
    });
    // clang-format on
}

TEST(KeyDecoder, LoneEscIsEscAfterTheWait) {
    // clang-format off
    expectDecodes({
        {{"\x1b"}, {Esc}},
        {{"\x1b", "\x1b"}, {Esc, Esc}},
        {{"\x1b", "a"}, {Esc, {'a', 0x1E}}},
        {{"\x1b", "[A"}, {Esc, {'[', 0x1A}, {'A', 0x1E}}},
    });
    // clang-format on
    for (int wait : {DefaultEscapeWaitMilliseconds, 25, 400}) {
        BurstSource source({"\x1b"});
        PcKey key{};
        EXPECT_EQ(decodeKey(source, key, wait), KeyDecodeResult::Key);
        ASSERT_EQ(source.waits.size(), 2u);
        EXPECT_EQ(source.waits[0], 0) << "the first byte is never waited for";
        EXPECT_EQ(source.waits[1], wait);
    }
    EXPECT_GE(DefaultEscapeWaitMilliseconds, 100) << "an arrow key over a slow link must not come apart";
}

TEST(KeyDecoder, EscDelayIsReadAsTerminalProgramsReadIt) {
    // clang-format off
    struct Case {
        const char* setting;
        int wait;
    } cases[] = {
        {nullptr, DefaultEscapeWaitMilliseconds}, {"", DefaultEscapeWaitMilliseconds}, {"0", 0},
        {"250", 250}, {"25ms", DefaultEscapeWaitMilliseconds}, {"-5", DefaultEscapeWaitMilliseconds},
        {"99999999999999999999", MaxEscapeWaitMilliseconds},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(escapeWaitFromSetting(c.setting), c.wait) << (c.setting ? c.setting : "(none)");
}

// Alt + a key reaches the program as the PC's extended code for it, which
// no key table holds, never as Esc and then the key.
TEST(KeyDecoder, EscFollowedAtOnceByAKeyIsThatKeyWithAlt) {
    // clang-format off
    expectDecodes({
        {{"\x1bx"}, {{0, 0x2D}}},
        {{"\x1b" "d"}, {{0, 0x20}}},
        {{"\x1b" "D"}, {{0, 0x20}}},
        {{"\x1b" "1"}, {{0, 0x78}}},
        {{"\x1b" "0"}, {{0, 0x81}}},
        {{"\x1b="}, {{0, 0x83}}},
        {{"\x1b\x1b"}, {{0, 0x01}}},
        {{"\x1b\x1b[A"}, {Up}},
        {{"\x1b\r"}, {{0, 0x1C}}},
        {{"\x1b\x7f"}, {{0, 0x0E}}},
        {{"\x1b\t"}, {{0, 0xA5}}},
        {{"\x1b["}, {{0, 0x1A}}},      // nothing after the introducer
        {{"\x1bO"}, {{0, 0x18}}},
        {{"\x1b\xc3\xa9x"}, {{'x', 0x2D}}},  // Alt + a character beyond ASCII: nothing
    });
    // clang-format on
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
    // clang-format off
    expectDecodes({
        {{"\x1b[99~x"}, {{'x', 0x2D}}},
        {{"\x1b[200~"}, {}},                  // bracketed paste start
        {{"\x1b[?1;2c"}, {}},                 // a device attributes report
        {{"\x1b[>0;95;0c"}, {}},
        {{"\x1b[1;5X"}, {}},
        {{"\x1b[12;40R"}, {}},               // a cursor position report, not F3
        {{"\x1b[1;99A"}, {}},                // no such modifier
        {{"\x1b[1 q"}, {}},                   // intermediate byte
        {{"\x1b[1;2;3;4;5;6;7;8;9;10;11A"}, {{0, 0x48}}},  // too many parameters, still Up
        {{"\x1b[99999999999~"}, {}},          // huge parameter
        {{"\x1bOz"}, {}},
        {{"\x1b[[Z"}, {}},
        {{"\x1b[1;5", "b"}, {{'b', 0x30}}},   // cut short, then a key
        {{"\x1b[1;5\x1b[A"}, {Up}},           // cut short by the next sequence
        {{"\x1b[u"}, {}},
    });
    // clang-format on
}

TEST(KeyDecoder, Utf8CharactersOfCodePage437ArriveAsTheirByte) {
    // clang-format off
    expectDecodes({
        {{"\xc3\xa9"}, {{0x82, 0}}},          // é
        {{"\xc3\x87"}, {{0x80, 0}}},          // Ç
        {{"\xe2\x96\x91"}, {{0xB0, 0}}},      // ░
        {{"\xc2\xa0"}, {{0xFF, 0}}},          // no-break space
        {{"\xcf\x80"}, {{0xE3, 0}}},          // π
        {{"\xe2\x82\xac"}, {}},               // € is not in the code page
        {{"\xf0\x9f\x98\x80"}, {}},           // nor an emoji
        {{"\xc3" "a"}, {{'a', 0x1E}}},        // broken, then a key
        {{"\xc3"}, {}},
        {{"\xc0\x80"}, {}},                   // overlong
        {{"\xed\xa0\x80"}, {}},               // surrogate
        {{"\x80" "a"}, {{'a', 0x1E}}},        // stray continuation byte
    });
    // clang-format on
}

TEST(KeyDecoder, NothingWaitingIsEmpty) {
    BurstSource source({});
    PcKey key{};
    EXPECT_EQ(decodeKey(source, key), KeyDecodeResult::Empty);
}

}  // namespace
}  // namespace quil::host
