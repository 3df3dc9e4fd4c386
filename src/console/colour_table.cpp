// The two variants of ColourTable: the colour one for colour adapters, the
// mono one for monochrome adapters and for a display the user marked as
// monochrome. Slots 0-7 are attributes, slots 8-16 frame characters.
#include "console/colour_table.h"

namespace quil {

extern const ColourTable ColourTableColour = {{
    0x78,  // ColourNormal: dark grey on light grey
    0x7F,  // ColourHotkey: bright white on light grey
    0x3F,  // ColourChosen: bright white on cyan
    0xFF,  // ColourBlink: blinking bright white on light grey
    0x03,  // ColourData: cyan on black
    0x4F,  // ColourCursor: bright white on red
    0x7B,  // ColourTitle: bright cyan on light grey
    0x70,  // ColourFrame: black on light grey
    0xDF,  // FrameTop: upper half block
    0xDC,  // FrameBottom: lower half block
    0xDB,  // FrameSide: full block
    0xDB,  // FrameTopLeft
    0xDB,  // FrameTopRight
    0xDB,  // FrameBottomRight
    0xDB,  // FrameBottomLeft
    0xDB,  // DividerLeft
    0xDB,  // DividerRight
}};

extern const ColourTable ColourTableMono = {{
    0x07,  // ColourNormal: normal
    0x0F,  // ColourHotkey: intense
    0x70,  // ColourChosen: reverse
    0x8F,  // ColourBlink: blinking intense
    0x07,  // ColourData: normal
    0x70,  // ColourCursor: reverse
    0x07,  // ColourTitle: normal
    0x07,  // ColourFrame: normal
    0xC4,  // FrameTop: single horizontal line
    0xC4,  // FrameBottom: single horizontal line
    0xB3,  // FrameSide: single vertical line
    0xDA,  // FrameTopLeft: single top-left corner
    0xBF,  // FrameTopRight: single top-right corner
    0xD9,  // FrameBottomRight: single bottom-right corner
    0xC0,  // FrameBottomLeft: single bottom-left corner
    0xC3,  // DividerLeft: single T pointing right
    0xB4,  // DividerRight: single T pointing left
}};

}  // namespace quil
