// Terminal capabilities from terminfo (setupterm and tigetnum/tigetstr only;
// curses' screen management is never started) and from the locale.
#include "linux/terminal_capabilities.h"

#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <curses.h>
#include <term.h>

namespace quil::host {
namespace {

// A terminfo string capability, or "" when the entry has none.
std::string stringCapability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::string();
    return value;
}

void readTerminfo(int fd, TerminalCapabilities& capabilities) {
    int error = 0;
    if (setupterm(nullptr, fd, &error) != OK) return;  // keep the xterm defaults
    capabilities.terminfoColours = tigetnum("colors");
    capabilities.style.blink = !stringCapability("blink").empty();
    const std::string enter = stringCapability("smcup");
    const std::string leave = stringCapability("rmcup");
    if (!enter.empty() && !leave.empty()) {
        capabilities.enterAlternateScreen = enter;
        capabilities.leaveAlternateScreen = leave;
    }
    del_curterm(cur_term);
}

// The user's locale for character types, as the environment names it.
locale_t userLocale() {
    locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t(0));
    if (locale == locale_t(0)) locale = newlocale(LC_CTYPE_MASK, "C", locale_t(0));
    return locale;
}

bool isSingleWidth(char32_t codePoint) { return wcwidth(wchar_t(codePoint)) == 1; }

}  // namespace

ColourSupport colourSupportFor(int terminfoColours, const char* colorTerm, const char* noColor) {
    if (noColor != nullptr && *noColor != 0) return ColourSupport::Mono;
    const bool trueColour =
        colorTerm != nullptr && (strcmp(colorTerm, "truecolor") == 0 || strcmp(colorTerm, "24bit") == 0);
    if (trueColour && terminfoColours >= 8) return ColourSupport::TrueColour;
    if (terminfoColours >= 256) return ColourSupport::Palette256;
    if (terminfoColours >= 16) return ColourSupport::Sixteen;
    if (terminfoColours >= 8) return ColourSupport::Eight;
    return ColourSupport::Mono;
}

TerminalCapabilities probeTerminal(int fd) {
    TerminalCapabilities capabilities;
    readTerminfo(fd, capabilities);
    capabilities.style.colours =
        colourSupportFor(capabilities.terminfoColours, getenv("COLORTERM"), getenv("NO_COLOR"));
    locale_t locale = userLocale();
    if (locale != locale_t(0)) {
        const char* codeset = nl_langinfo_l(CODESET, locale);
        capabilities.utf8 = codeset != nullptr && strcmp(codeset, "UTF-8") == 0;
        freelocale(locale);
    }
    return capabilities;
}

GlyphTable glyphTableFor(const TerminalCapabilities& capabilities) {
    if (!capabilities.utf8) return GlyphTable::ascii();
    // Glyph widths as the user's locale gives them, without touching the
    // process-wide locale.
    locale_t locale = userLocale();
    if (locale == locale_t(0)) return GlyphTable::ascii();
    const locale_t previous = uselocale(locale);
    GlyphTable glyphs = GlyphTable::unicode(isSingleWidth);
    uselocale(previous);
    freelocale(locale);
    return glyphs;
}

}  // namespace quil::host
