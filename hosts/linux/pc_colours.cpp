// PC colours on terminals.
#include "linux/pc_colours.h"

#include <math.h>

namespace quil::host {

const Rgb VgaColours[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// clang-format off
const AnsiPalette XtermPalette = {
    "xterm",
    {{0x00, 0x00, 0x00}, {0xCD, 0x00, 0x00}, {0x00, 0xCD, 0x00}, {0xCD, 0xCD, 0x00},
     {0x00, 0x00, 0xEE}, {0xCD, 0x00, 0xCD}, {0x00, 0xCD, 0xCD}, {0xE5, 0xE5, 0xE5},
     {0x7F, 0x7F, 0x7F}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
     {0x5C, 0x5C, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}},
};
// clang-format on

// clang-format off
const AnsiPalette TangoPalette = {
    "GNOME/Tango",
    {{0x2E, 0x34, 0x36}, {0xCC, 0x00, 0x00}, {0x4E, 0x9A, 0x06}, {0xC4, 0xA0, 0x00},
     {0x34, 0x65, 0xA4}, {0x75, 0x50, 0x7B}, {0x06, 0x98, 0x9A}, {0xD3, 0xD7, 0xCF},
     {0x55, 0x57, 0x53}, {0xEF, 0x29, 0x29}, {0x8A, 0xE2, 0x34}, {0xFC, 0xE9, 0x4F},
     {0x72, 0x9F, 0xCF}, {0xAD, 0x7F, 0xA8}, {0x34, 0xE2, 0xE2}, {0xEE, 0xEE, 0xEC}},
};
// clang-format on

// clang-format off
const AnsiPalette LinuxConsolePalette = {
    "Linux console (VGA)",
    {{0x00, 0x00, 0x00}, {0xAA, 0x00, 0x00}, {0x00, 0xAA, 0x00}, {0xAA, 0x55, 0x00},
     {0x00, 0x00, 0xAA}, {0xAA, 0x00, 0xAA}, {0x00, 0xAA, 0xAA}, {0xAA, 0xAA, 0xAA},
     {0x55, 0x55, 0x55}, {0xFF, 0x55, 0x55}, {0x55, 0xFF, 0x55}, {0xFF, 0xFF, 0x55},
     {0x55, 0x55, 0xFF}, {0xFF, 0x55, 0xFF}, {0x55, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}},
};
// clang-format on

namespace {

// PC hues keep blue in bit 0 and red in bit 2, ANSI hues the other way round, so the table swaps
// those two bits: 1 (blue) gives 4, 6 (brown) gives 3, while 0, 2, 5 and 7 stay as they are.
constexpr uint8_t AnsiOfPcHue[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr uint8_t PcBlue = 1, PcBlack = 0, PcBrightWhite = 15, PcRed = 4;
// The order is the preference: readableAnsiForeground takes the first one that reads.
constexpr uint8_t Replacements[] = {PcBlue, PcBlack, PcBrightWhite, PcRed};

// Turns an sRGB byte into linear light from 0 to 1, as the contrast formula needs. Values 0 to 10
// lie on the straight piece, 11 and above on the power curve.
double channel(uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Rgb colour) {
    return 0.2126 * channel(colour.red) + 0.7152 * channel(colour.green) + 0.0722 * channel(colour.blue);
}

unsigned ansiContrast(const AnsiPalette& palette, uint8_t foreground, uint8_t background) {
    return contrastRatio100(palette.colours[ansiOfPcColour(foreground)], palette.colours[ansiOfPcColour(background)]);
}

// Both palettes must pass, because the program cannot tell here which shades the terminal uses.
bool readsOnAnsiPalettes(uint8_t foreground, uint8_t background) {
    return ansiContrast(XtermPalette, foreground, background) >= MinAnsiContrast100 &&
           ansiContrast(TangoPalette, foreground, background) >= MinAnsiContrast100;
}

// The six levels of the 256-colour cube.
constexpr uint8_t CubeLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

// Takes 16 to 255 only; a smaller index would wrap around in the subtraction below. From 232 on
// come the greys, 8 to 238 in steps of 10. The rest is a 6x6x6 cube with red as the highest digit:
// 196 is cube 180, digits 5, 0, 0, so FF0000.
Rgb colour256(unsigned index) {
    if (index >= 232) {
        const uint8_t grey = uint8_t(8 + 10 * (index - 232));
        return {grey, grey, grey};
    }
    const unsigned cube = index - 16;
    return {CubeLevels[cube / 36], CubeLevels[cube / 6 % 6], CubeLevels[cube % 6]};
}

// The squared distance is enough, as it is only compared. The differences are signed ints, and the
// largest sum, 3 * 255 * 255, fits easily.
unsigned distance(Rgb a, Rgb b) {
    const int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
    return unsigned(red * red + green * green + blue * blue);
}

}  // namespace

// Bit 3, the intensity, is carried over unchanged and higher bits are dropped: PC 9 (bright blue)
// gives 4 + 8 = 12.
uint8_t ansiOfPcColour(uint8_t pcColour) { return uint8_t(AnsiOfPcHue[pcColour & 7] + (pcColour & 8)); }

unsigned contrastRatio100(Rgb a, Rgb b) {
    double lighter = luminance(a), darker = luminance(b);
    if (lighter < darker) {
        const double swap = lighter;
        lighter = darker;
        darker = swap;
    }
    // The 0.05 keeps the divisor above zero for black. The result is cut, not rounded, so a ratio
    // of 2.999 gives 299 and still misses MinAnsiContrast100.
    return unsigned(100.0 * (lighter + 0.05) / (darker + 0.05));
}

// Tries all the fixed colours; on a tie the lowest index stays, because only a smaller distance
// replaces it. VGA red AA0000 gives 124, whose red level AF is the closest to AA.
uint8_t nearest256(Rgb colour) {
    unsigned best = 16;
    for (unsigned index = 17; index < 256; ++index) {
        if (distance(colour256(index), colour) < distance(colour256(best), colour)) best = index;
    }
    return uint8_t(best);
}

uint8_t readableAnsiForeground(uint8_t foreground, uint8_t background) {
    // Text in its background's colour is meant to be unseen.
    if (foreground == background || readsOnAnsiPalettes(foreground, background)) return foreground;
    // Keeping the hue is tried before the replacements, so the text changes as little as possible.
    const uint8_t otherIntensity = foreground ^ 8;  // the same colour, brighter or darker
    if (readsOnAnsiPalettes(otherIntensity, background)) return otherIntensity;
    for (uint8_t replacement : Replacements) {
        if (readsOnAnsiPalettes(replacement, background)) return replacement;
    }
    // Nothing reads on this background, so the colour asked for is kept.
    return foreground;
}

}  // namespace quil::host
