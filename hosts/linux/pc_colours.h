#pragma once
// The sixteen colours of the PC's text screen and how a terminal shows them:
// as their exact VGA values where the terminal has true colour, as the
// nearest of the 256-colour palette's fixed colours (16 to 255) where it has
// 256, and as the ANSI colours elsewhere. The ANSI colours' shades are the
// terminal's own choice; a foreground that would be hard to read on its
// background in the common default palettes is replaced by one that reads.
#include <stdint.h>

namespace quil::host {

struct Rgb {
    uint8_t red, green, blue;
};

// The PC colour numbers 0 to 15 (black, blue, green, cyan, red, magenta,
// brown, light grey, and their bright forms) as the VGA shows them.
extern const Rgb VgaColours[16];

// The default ANSI palettes of common terminals, colours 0 to 15 in ANSI
// order (black, red, green, yellow, blue, magenta, cyan, white, then bright).
struct AnsiPalette {
    const char* name;
    Rgb colours[16];
};
extern const AnsiPalette XtermPalette;         // xterm, and many others' defaults
extern const AnsiPalette TangoPalette;         // GNOME Terminal and VTE terminals
extern const AnsiPalette LinuxConsolePalette;  // the Linux console: the VGA values

// The ANSI colour number that stands for a PC colour (blue and red, cyan and
// brown change places; bright colours are 8 to 15).
uint8_t ansiOfPcColour(uint8_t pcColour);

// The contrast ratio of two colours as WCAG defines it, times 100 (100 is no
// contrast, 2100 black on white).
unsigned contrastRatio100(Rgb a, Rgb b);

// The fixed colour (16 to 255) of the 256-colour palette nearest to `colour`.
uint8_t nearest256(Rgb colour);

// The least contrast a PC foreground/background pair must have, drawn with
// ANSI colours, on xterm's and GNOME's default palettes: 3:1.
inline constexpr unsigned MinAnsiContrast100 = 300;

// The PC foreground to draw with ANSI colours on `background` (0 to 7): the
// foreground itself where it reads on both palettes, else the same colour
// in its other intensity, else the first of blue, black, bright white and
// red that does.
uint8_t readableAnsiForeground(uint8_t foreground, uint8_t background);

}  // namespace quil::host
