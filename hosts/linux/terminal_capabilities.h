#pragma once
// What the terminal on the other end can show, from its terminfo entry and
// the user's locale: colours, blink, the alternate screen, UTF-8 glyphs.
#include <string>

#include "linux/glyph_table.h"
#include "linux/terminal_writer.h"

namespace quil::host {

struct TerminalCapabilities {
    TerminalStyle style;
    int terminfoColours = 8;  // terminfo "colors"; xterm's eight for unknown terminals
    bool utf8 = false;        // the locale's character set is UTF-8
    // Switch to the alternate screen and back (terminfo smcup/rmcup, else
    // the xterm sequences).
    std::string enterAlternateScreen = "\x1b[?1049h";
    std::string leaveAlternateScreen = "\x1b[?1049l";
};

// The colours to draw with: none where NO_COLOR is set (not empty), the VGA
// values where COLORTERM says truecolor or 24bit, the 256 where terminfo has
// them, else the ANSI colours.
ColourSupport colourSupportFor(int terminfoColours, const char* colorTerm, const char* noColor);

// Reads the terminfo entry of $TERM for the terminal on `fd` and the
// character set of the user's locale. Unknown terminals get xterm's
// sequences and eight colours.
TerminalCapabilities probeTerminal(int fd);

// The glyph table for those capabilities: UTF-8 glyphs that the locale shows
// in one column, ASCII stand-ins for the rest.
GlyphTable glyphTableFor(const TerminalCapabilities& capabilities);

}  // namespace quil::host
