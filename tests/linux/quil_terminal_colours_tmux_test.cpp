// The colours build/quil's menu is drawn with on each kind of terminal,
// inside tmux: the VGA colours where the terminal has 256 or true colour,
// readable ANSI colours where it has 8 or 16, none with NO_COLOR.
#include <stdlib.h>

#include "quil_in_tmux.h"

namespace quil::test {
namespace {

// The colours and attributes in force at offset `end` of the escaped
// capture, each as the SGR parameters that set it ("38;5;231", "47", "1").
std::vector<std::string> attributesInForceAt(const std::string& escaped, size_t end) {
    if (end == std::string::npos) return {"<missing>"};
    std::string foreground, background;
    bool bold = false, reverse = false;
    for (size_t at = escaped.find("\x1b["); at < end; at = escaped.find("\x1b[", at + 1)) {
        const size_t final = escaped.find_first_of("ABCDHJKm", at + 2);
        if (final == std::string::npos || escaped[final] != 'm') continue;
        std::vector<std::string> codes;
        std::string parameters = escaped.substr(at + 2, final - at - 2) + ";";
        for (size_t start = 0, semicolon; (semicolon = parameters.find(';', start)) != std::string::npos;
             start = semicolon + 1)
            codes.push_back(parameters.substr(start, semicolon - start));
        for (size_t i = 0; i < codes.size(); ++i) {
            const int code = codes[i].empty() ? 0 : std::stoi(codes[i]);
            if ((code == 38 || code == 48) && i + 1 < codes.size()) {
                const size_t count = codes[i + 1] == "5" ? 3 : 5;
                std::string colour = codes[i];
                for (size_t j = 1; j < count && i + j < codes.size(); ++j) colour += ";" + codes[i + j];
                (code == 38 ? foreground : background) = colour;
                i += count - 1;
            } else if (code == 0) {
                foreground.clear(), background.clear(), bold = reverse = false;
            } else if (code == 1) {
                bold = true;
            } else if (code == 22) {
                bold = false;
            } else if (code == 7) {
                reverse = true;
            } else if (code == 27) {
                reverse = false;
            } else if (code == 39) {
                foreground.clear();
            } else if (code == 49) {
                background.clear();
            } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
                foreground = codes[i];
            } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
                background = codes[i];
            }
        }
    }
    std::vector<std::string> inForce;
    if (!foreground.empty()) inForce.push_back(foreground);
    if (!background.empty()) inForce.push_back(background);
    if (bold) inForce.push_back("1");
    if (reverse) inForce.push_back("7");
    return inForce;
}

// Where the character just before `text` stands, escape sequences between
// them skipped: the hot key R of "ROM:" is drawn apart from "OM:".
size_t characterBefore(const std::string& escaped, const std::string& text) {
    size_t at = escaped.find(text);
    if (at == std::string::npos || at == 0) return std::string::npos;
    while (at > 0 && escaped[at - 1] == 'm') {
        const size_t escape = escaped.rfind("\x1b[", at - 1);
        if (escape == std::string::npos) break;
        at = escape;
    }
    return at == 0 ? std::string::npos : at - 1;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += "[" + part + "]";
    return text;
}

TEST(QuilColoursInTerminal, HotKeysAndTitleHaveReadableColoursOnEveryKindOfTerminal) {
    // clang-format off
    struct Case {
        const char* environment;
        std::vector<std::string> hotKey;  // in force on the hot key R of "ROM:"
        std::vector<std::string> title;   // on the title
        std::vector<std::string> label;   // on the label "OM:" (dark grey on light grey)
        const char* frame = "█";       // the top-left corner of the frame
    } cases[] = {
        {"TERM=tmux-256color", {"38;5;231", "48;5;248"}, {"38;5;87", "48;5;248"}, {"38;5;240", "48;5;248"}},
        {"TERM=tmux-256color COLORTERM=truecolor", {"38;2;255;255;255", "48;2;170;170;170"},
         {"38;2;85;255;255", "48;2;170;170;170"}, {"38;2;85;85;85", "48;2;170;170;170"}},
        // Sixteen colours: blue reads where white did not; dark grey is 90.
        {"TERMINFO=. TERM=xterm-16test", {"34", "47"}, {"34", "47"}, {"90", "47"}},
        // Eight: the bright colours as bold.
        {"TERM=screen", {"34", "47"}, {"34", "47"}, {"30", "47", "1"}},
        // The monochrome variant: the PC has a mono adapter, hot keys intense.
        {"TERM=tmux-256color NO_COLOR=1", {"1"}, {}, {}, "┌"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        TmuxSession session(100, 30);
        // A terminfo entry with sixteen colours, which the system may lack.
        std::ofstream(session.directory() + "/xterm-16test.src")
            << "xterm-16test|xterm with sixteen colours for tests,\n\tcolors#16, pairs#256, use=xterm,\n";
        ASSERT_EQ(system(("tic -o " + shellQuote(session.directory()) + " " +
                          shellQuote(session.directory() + "/xterm-16test.src"))
                             .c_str()),
                  0);
        ASSERT_TRUE(startQuil(session, "", "Quillon v1.9 Setup", c.environment));
        const std::string escaped = session.captureWithEscapes();
        ASSERT_EQ(escaped[characterBefore(escaped, "OM:")], 'R');
        EXPECT_EQ(session.captureLines().at(2).find(c.frame), 10u) << session.capture();
        EXPECT_EQ(joined(attributesInForceAt(escaped, characterBefore(escaped, "OM:"))), joined(c.hotKey));
        EXPECT_EQ(joined(attributesInForceAt(escaped, escaped.find("Quillon v1.9 Setup"))), joined(c.title));
        EXPECT_EQ(joined(attributesInForceAt(escaped, escaped.find("OM:"))), joined(c.label));
        session.sendKeys({"Escape"});
        expectTerminalGivenBack(session);
    }
}

}  // namespace
}  // namespace quil::test
