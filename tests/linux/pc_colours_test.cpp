// PC colours on terminals: exact VGA values, the nearest of the 256, and
// ANSI colours that stay readable on the common default palettes.
#include "linux/pc_colours.h"

#include <gtest/gtest.h>

#include "linux/terminal_writer.h"

namespace quil::host {
namespace {

// Every attribute the setup menu, its diagrams and the editor draw with, in
// colour and monochrome.
constexpr uint8_t ScreenAttributes[] = {0x00, 0x03, 0x04, 0x07, 0x0C, 0x0F, 0x30, 0x3B, 0x3F, 0x47,
                                        0x4F, 0x70, 0x73, 0x74, 0x78, 0x7B, 0x7F, 0xFF, 0x8F};

TEST(PcColours, ContrastRatiosAsWcagDefinesThem) {
    EXPECT_EQ(contrastRatio100({0, 0, 0}, {0xFF, 0xFF, 0xFF}), 2100u);
    EXPECT_EQ(contrastRatio100({0xFF, 0xFF, 0xFF}, {0, 0, 0}), 2100u);
    EXPECT_EQ(contrastRatio100({0x77, 0x77, 0x77}, {0x77, 0x77, 0x77}), 100u);
    // The fault the ANSI colours had: bright white on xterm's light grey.
    EXPECT_LE(contrastRatio100(XtermPalette.colours[15], XtermPalette.colours[7]), 125u);
    // The PC's own hot keys, bright white on #AAAAAA.
    EXPECT_EQ(contrastRatio100(VgaColours[15], VgaColours[7]), 232u);
}

TEST(PcColours, EachPcColourHasItsNearestFixedColourOfThe256) {
    const uint8_t expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    for (uint8_t colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(nearest256(VgaColours[colour]), expected[colour]) << "PC colour " << int(colour);
    }
}

TEST(PcColours, EveryPairTheScreensUseReadsInAnsiColours) {
    for (uint8_t attribute : ScreenAttributes) {
        const uint8_t foreground = attribute & 0x0F, background = (attribute >> 4) & 7;
        if (foreground == background) continue;
        const uint8_t shown = readableAnsiForeground(foreground, background);
        for (const AnsiPalette* palette : {&XtermPalette, &TangoPalette}) {
            const unsigned contrast =
                contrastRatio100(palette->colours[ansiOfPcColour(shown)], palette->colours[ansiOfPcColour(background)]);
            EXPECT_GE(contrast, MinAnsiContrast100)
                << "attribute " << std::hex << int(attribute) << " on " << palette->name;
        }
    }
    // Pairs that read already keep their colours.
    EXPECT_EQ(readableAnsiForeground(0x00, 7), 0x00);  // the frames, black on light grey
    EXPECT_EQ(readableAnsiForeground(0x0F, 4), 0x0F);  // the cursor, bright white on red
    EXPECT_EQ(readableAnsiForeground(0x08, 7), 0x08);  // the labels, dark grey on light grey
    EXPECT_EQ(readableAnsiForeground(0x0F, 7), 0x01);  // the hot keys become blue
}

// The colour codes of the hot-key cells (bright white on light grey) on each
// kind of terminal.
TEST(PcColours, HotKeyCellsInEachColourMode) {
    struct Case {
        ColourSupport colours;
        const char* codes;
    } cases[] = {
        {ColourSupport::TrueColour, "\x1b[0;38;2;255;255;255;48;2;170;170;170m"},
        {ColourSupport::Palette256, "\x1b[0;38;5;231;48;5;248m"},
        {ColourSupport::Sixteen, "\x1b[0;34;47m"},
        {ColourSupport::Eight, "\x1b[0;34;47m"},
        {ColourSupport::Mono, "\x1b[0;1;7m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TerminalWriter::attributeCodes(0x7F, {c.colours, true}), c.codes) << int(c.colours);
    }
}

}  // namespace
}  // namespace quil::host
