// The terminal class in a real terminal: terminal_probe runs inside tmux,
// keys go in with send-keys and the screen comes back with capture-pane.
// Checked: the glyphs and colours of the PC screen, the window centred,
// keys decoded, a terminal too small, and that every way the program ends
// gives the terminal back as it was (modes, the screen underneath, the
// cursor).
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "tmux_session.h"

namespace quil::test {
namespace {

const std::string Probe = QUIL_TERMINAL_PROBE;

// Starts the probe in the session the way a user starts a program from a
// shell: a marker line printed first, the terminal's modes taken before and
// after, the probe's exit status kept, and the shell still there afterwards.
// The shell catches SIGINT and SIGQUIT, so Ctrl+C and Ctrl+\ end the probe
// but not the shell.
bool startProbe(TmuxSession& session, const std::string& arguments = "",
                const std::string& environment = "LC_ALL=C.UTF-8") {
    const std::string directory = shellQuote(session.directory());
    const std::string command = "trap ':' INT QUIT; printf 'MARKER-LINE\\n'; stty -g > " + directory + "/before; " +
                                environment + " " + shellQuote(Probe) + " " + directory + " " + arguments +
                                "; echo status=$? > " + directory + "/status; stty -g > " + directory +
                                "/after; printf 'SHELL-DONE\\n'; exec sleep 600";
    if (!session.start(command)) return false;
    return session.waitForText("READY");
}

// Sends one key and waits until the probe has counted it, so that keys
// never run together into one burst.
void sendKeyAndWait(const TmuxSession& session, const std::string& key, unsigned& count) {
    session.sendKeys({key});
    ++count;
    EXPECT_TRUE(session.waitForText("KEYS " + std::to_string(count) + " ")) << "no key after " << key;
}

std::string pidOf(const TmuxSession& session) {
    std::string pid = readTextFile(session.directory() + "/pid");
    while (!pid.empty() && pid.back() == '\n') pid.pop_back();
    return pid;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string decoded;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t codePoint = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) codePoint = (codePoint << 6) | (text[i + k] & 0x3F);
        decoded += codePoint;
        i += length;
    }
    return decoded;
}

// The character in a column of a captured line (a blank past its end).
char32_t cellAt(const std::vector<std::string>& lines, size_t row, size_t column) {
    if (row >= lines.size()) return U' ';
    const std::u32string line = decodeUtf8(lines[row]);
    return column < line.size() ? line[column] : U' ';
}

// The window's corners and the title at their places for a window whose
// top-left cell is (left, top) on the terminal.
void expectWindowAt(const TmuxSession& session, size_t left, size_t top) {
    const std::vector<std::string> lines = session.captureLines();
    SCOPED_TRACE(session.capture());
    EXPECT_EQ(cellAt(lines, top, left), U'╔');
    EXPECT_EQ(cellAt(lines, top, left + 1), U'═');
    EXPECT_EQ(cellAt(lines, top, left + 79), U'╗');
    EXPECT_EQ(cellAt(lines, top + 24, left), U'╚');
    EXPECT_EQ(cellAt(lines, top + 24, left + 79), U'╝');
    EXPECT_EQ(cellAt(lines, top + 1, left), U'║');
    EXPECT_EQ(cellAt(lines, top, left - 1), U' ') << "nothing left of the window";
    EXPECT_EQ(cellAt(lines, top - 1, left), U' ') << "nothing above the window";
    EXPECT_EQ(decodeUtf8(lines.at(top + 1)).substr(left + 2, 10), U"QUIL PROBE");
    EXPECT_EQ(decodeUtf8(lines.at(top + 3)).substr(left + 2, 4), U"░▒▓█");
}

TEST(TerminalInTmux, DrawsThePcScreenCentredWithItsGlyphsAndColours) {
    TmuxSession session(100, 30);
    ASSERT_TRUE(startProbe(session));
    EXPECT_EQ(session.display("#{alternate_on}"), "1");
    EXPECT_EQ(session.display("#{cursor_flag}"), "0");
    // A 100 x 30 screen puts the window at column 10, row 2.
    expectWindowAt(session, 10, 2);

    const std::string coloured = session.captureWithEscapes();
    SCOPED_TRACE(coloured);
    const size_t frame = coloured.find("╔");
    ASSERT_NE(frame, std::string::npos);
    const std::string beforeFrame = coloured.substr(0, frame);
    EXPECT_NE(beforeFrame.rfind("48;5;19m"), std::string::npos)
        << "a blue background, the VGA blue's nearest of the 256";
    EXPECT_NE(beforeFrame.rfind("38;5;231m"), std::string::npos) << "bright white";
    const size_t title = coloured.find("QUIL PROBE");
    ASSERT_NE(title, std::string::npos);
    EXPECT_NE(coloured.substr(frame, title - frame).find("38;5;227m"), std::string::npos) << "a bright yellow title";
    const size_t blocks = coloured.find("░");
    ASSERT_NE(blocks, std::string::npos);
    EXPECT_NE(coloured.substr(title, blocks - title).find("48;5;124m"), std::string::npos) << "blocks on red";
    const size_t blink = coloured.find("BLINK");
    ASSERT_NE(blink, std::string::npos);
    const std::string beforeBlink = coloured.substr(blocks, blink - blocks);
    EXPECT_NE(beforeBlink.find("5m"), std::string::npos) << "blinking";
    EXPECT_NE(beforeBlink.find("48;5;248m"), std::string::npos) << "on light grey";

    EXPECT_EQ(session.capture().find("probe standard output"), std::string::npos)
        << "standard output is not drawn on the full screen";
    session.sendKeys({"q"});
    ASSERT_TRUE(session.waitForText("SHELL-DONE"));
    EXPECT_NE(session.capture().find("probe standard output"), std::string::npos);
}

TEST(TerminalInTmux, WithoutUtf8TheScreenIsDrawnInAscii) {
    TmuxSession session(80, 25);
    ASSERT_TRUE(startProbe(session, "", "LC_ALL=C"));
    const std::vector<std::string> lines = session.captureLines();
    SCOPED_TRACE(session.capture());
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "+" + std::string(78, '=') + "+");
    EXPECT_EQ(lines[1].substr(0, 12), "| QUIL PROBE");
    EXPECT_EQ(lines[3].substr(0, 6), "| ####");
    session.sendKeys({"q"});
    EXPECT_TRUE(session.waitForText("SHELL-DONE"));
}

TEST(TerminalInTmux, KeysArriveAsPcKeyCodes) {
    struct KeyCase {
        const char* tmuxKey;
        const char* pcKey;  // ascii and scan code
    };
    // clang-format off
    const KeyCase cases[] = {
        {"Up", "00 48"},      {"Down", "00 50"},    {"Left", "00 4b"},   {"Right", "00 4d"},
        {"C-Left", "00 73"},  {"C-Right", "00 74"}, {"Home", "00 47"},   {"End", "00 4f"},
        {"PPage", "00 49"},   {"NPage", "00 51"},   {"IC", "00 52"},     {"DC", "00 53"},
        {"Escape", "1b 01"},  {"BSpace", "08 0e"},  {"Enter", "0d 1c"},  {"Tab", "09 0f"},
        {"F1", "00 3b"},      {"F2", "00 3c"},      {"F5", "00 3f"},     {"F10", "00 44"},
        {"F11", "00 85"},     {"F12", "00 86"},     {"BTab", "00 0f"},   {"M-Up", "00 98"},
        {"C-Home", "00 77"},  {"a", "61 1e"},       {"Z", "5a 2c"},      {"5", "35 06"},
    };
    // clang-format on
    TmuxSession session(100, 30);
    ASSERT_TRUE(startProbe(session));
    unsigned count = 0;
    std::string expected;
    for (const KeyCase& key : cases) {
        sendKeyAndWait(session, key.tmuxKey, count);
        expected += std::string(key.pcKey) + "\n";
    }
    session.sendText("é");  // typed in UTF-8, a character of code page 437
    ++count;
    EXPECT_TRUE(session.waitForText("KEYS " + std::to_string(count) + " "));
    expected += "82 00\n";
    session.sendKeys({"q"});
    ASSERT_TRUE(session.waitForText("SHELL-DONE"));
    expected += "71 10\n";

    const std::vector<std::string> got = splitLines(readTextFile(session.directory() + "/keys"));
    const std::vector<std::string> want = splitLines(expected);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i], want[i]) << "key " << (i < std::size(cases) ? cases[i].tmuxKey : "typed text");
    }
}

TEST(TerminalInTmux, ATerminalTooSmallShowsAMessageAndIsRedrawnWhenResized) {
    TmuxSession session(100, 30);
    ASSERT_TRUE(startProbe(session));
    session.resize(60, 20);
    ASSERT_TRUE(session.waitForText("this one is 60 x 20")) << session.capture();
    EXPECT_EQ(session.captureLines().at(0), "QUIL needs a terminal of at least 80 x 24;");
    EXPECT_EQ(session.captureLines().at(1), "this one is 60 x 20");
    EXPECT_EQ(session.capture().find("QUIL PROBE"), std::string::npos);

    session.resize(100, 30);
    ASSERT_TRUE(session.waitForText("QUIL PROBE"));
    EXPECT_EQ(session.capture().find("QUIL needs"), std::string::npos);
    expectWindowAt(session, 10, 2);

    // Grown past the screen size the program knows: the window stays in the middle.
    session.resize(120, 40);
    ASSERT_TRUE(session.waitUntil([](const std::string& screen) { return cellAt(splitLines(screen), 7, 20) == U'╔'; }));
    expectWindowAt(session, 20, 7);
    session.sendKeys({"q"});
    EXPECT_TRUE(session.waitForText("SHELL-DONE"));
}

// How the probe is made to end, and the exit status the shell then sees.
struct EndCase {
    const char* name;
    const char* arguments;
    const char* key;  // a key to send, or nullptr
    int signal;       // a signal to send, or 0
    const char* status;
};

TEST(TerminalInTmux, EveryEndGivesTheTerminalBackAsItWas) {
    const EndCase cases[] = {
        {"normal end", "", "q", 0, "status=0"},
        {"Esc", "esc", "Escape", 0, "status=0"},
        {"Ctrl+C (SIGINT)", "", "C-c", 0, "status=130"},
        {"Ctrl+\\ (SIGQUIT)", "", "C-\\", 0, "status=131"},
        {"SIGTERM", "", nullptr, SIGTERM, "status=143"},
        {"SIGHUP", "", nullptr, SIGHUP, "status=129"},
        {"exit() without closing", "", "x", 0, "status=3"},
        {"a fault (SIGSEGV)", "", "s", 0, "status=139"},
    };
    for (const EndCase& end : cases) {
        SCOPED_TRACE(end.name);
        TmuxSession session(100, 30);
        ASSERT_TRUE(startProbe(session, end.arguments));
        if (end.key) session.sendKeys({end.key});
        if (end.signal) {
            const std::string pid = pidOf(session);
            ASSERT_FALSE(pid.empty());
            ASSERT_EQ(kill(std::stoi(pid), end.signal), 0);
        }
        ASSERT_TRUE(session.waitForText("SHELL-DONE")) << session.capture();
        EXPECT_EQ(readTextFile(session.directory() + "/status"), std::string(end.status) + "\n");
        const std::string before = readTextFile(session.directory() + "/before");
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(readTextFile(session.directory() + "/after"), before) << "stty -g differs";
        const std::string screen = session.capture();
        EXPECT_NE(screen.find("MARKER-LINE"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("QUIL PROBE"), std::string::npos) << screen;
        EXPECT_EQ(session.display("#{cursor_flag}"), "1");
        EXPECT_EQ(session.display("#{alternate_on}"), "0");
    }
}

TEST(TerminalInTmux, AFatalErrorLeavesTheLastScreenReadable) {
    TmuxSession session(100, 30);
    ASSERT_TRUE(startProbe(session));
    session.sendKeys({"f"});
    ASSERT_TRUE(session.waitForText("SHELL-DONE"));
    EXPECT_EQ(readTextFile(session.directory() + "/status"), "status=1\n");
    EXPECT_EQ(readTextFile(session.directory() + "/after"), readTextFile(session.directory() + "/before"));
    EXPECT_EQ(session.display("#{cursor_flag}"), "1");
    EXPECT_EQ(session.display("#{alternate_on}"), "0");

    // The terminal's own screen: the marker, then the window printed as text
    // (the 80 x 25 window, from its top-left corner), then the shell again.
    const std::vector<std::string> lines = session.captureLines();
    SCOPED_TRACE(session.capture());
    size_t top = 0;
    while (top < lines.size() && lines[top].rfind("╔", 0) != 0) ++top;
    ASSERT_LT(top + 25, lines.size());
    EXPECT_EQ(lines[0], "MARKER-LINE");
    EXPECT_EQ(decodeUtf8(lines[top]).size(), 80u);
    EXPECT_EQ(decodeUtf8(lines[top + 1]).substr(0, 12), U"║ QUIL PROBE");
    EXPECT_EQ(decodeUtf8(lines[top + 23]).substr(0, 25), U"║ ERROR!!!  Probe failure");
    EXPECT_EQ(decodeUtf8(lines[top + 24]).substr(0, 2), U"╚═");
    EXPECT_EQ(lines[top + 25], "SHELL-DONE");
    const std::string coloured = session.captureWithEscapes();
    EXPECT_NE(coloured.find("48;5;124m"), std::string::npos) << "the error keeps its colours";
}

TEST(TerminalInTmux, TheScreenIsDrawnWhenStandardOutputIsRedirected) {
    TmuxSession session(100, 30);
    const std::string output = session.directory() + "/stdout";
    ASSERT_TRUE(startProbe(session, "> " + shellQuote(output)));
    expectWindowAt(session, 10, 2);
    session.sendKeys({"q"});
    ASSERT_TRUE(session.waitForText("SHELL-DONE"));
    EXPECT_EQ(readTextFile(output), "probe standard output\nprobe ended\n") << "nothing but the program's output";
}

}  // namespace
}  // namespace quil::test
