#pragma once
// build/quil in a real terminal for tests: started from a shell in a tmux
// session's scratch directory as a user would start it, with the terminal's
// modes taken before and after, and helpers to read the screen and files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace quil::test {

inline const std::string Quil = std::string(QUIL_BINARY_DIR) + "/quil";

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs quil with `words` from a shell in the session's scratch directory,
// the way a user would: a marker line first, the terminal's modes taken
// before and after, quil's exit status and pid kept. `environment` is put
// in front of the command ("ESCDELAY=200 TERM=screen").
inline bool startQuil(TmuxSession& session, const std::string& words = "",
                      const std::string& screenTitle = "Quillon v1.9 Setup", const std::string& environment = "") {
    const std::string dir = shellQuote(session.directory());
    const std::string command = "cd " + dir + " && trap ':' INT QUIT; printf 'MARKER-LINE\\n'; stty -g > before; " +
                                environment + " sh -c 'echo $$ > quil.pid; exec \"$0\" \"$@\"' " + shellQuote(Quil) +
                                " " + words +
                                "; echo status=$? > status; stty -g > after; printf 'SHELL-DONE\\n'; exec sleep 600";
    if (!session.start(command)) return false;
    return session.waitForText(screenTitle);
}

inline std::string fileText(const TmuxSession& session, const std::string& name) {
    std::string text = readTextFile(session.directory() + "/" + name);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The terminal is given back exactly as it was: its modes, its own screen
// with the marker line, a visible cursor, no alternate screen.
inline void expectTerminalGivenBack(const TmuxSession& session) {
    ASSERT_TRUE(session.waitForText("SHELL-DONE"));
    EXPECT_EQ(fileText(session, "before"), fileText(session, "after"));
    EXPECT_NE(session.capture().find("MARKER-LINE"), std::string::npos);
    EXPECT_EQ(session.display("#{cursor_flag}"), "1");
    EXPECT_EQ(session.display("#{alternate_on}"), "0");
}

// The terminal column at which `text` starts on a captured UTF-8 line.
inline size_t columnOf(const std::string& line, const std::string& text) {
    size_t at = line.find(text);
    if (at == std::string::npos) return std::string::npos;
    size_t column = 0;
    for (size_t i = 0; i < at; ++i) column += (uint8_t(line[i]) & 0xC0) != 0x80;
    return column;
}

// The SGR parameters in force where `text` starts on the escaped capture.
inline std::string attributesBefore(const std::string& escaped, const std::string& text) {
    size_t at = escaped.find(text);
    if (at == std::string::npos) return "<missing>";
    size_t escape = escaped.rfind("\x1b[", at);
    if (escape == std::string::npos) return "";
    return escaped.substr(escape + 2, at - escape - 2);
}

// A QUIL.SET whose current setup is 2764 1x1 with Hex files: an 8 KB image.
inline void putHexSetup(const TmuxSession& session) {
    std::ofstream(session.directory() + "/QUIL.SET", std::ios::binary)
        << std::string("\x06\x00\x02", 3) << std::string(89, '\0');
}

}  // namespace quil::test
