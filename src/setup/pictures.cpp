/*
 * Holds the wiring diagram's pictures as byte programs and picks the SELECT variant for an EPROM
 * type. Each picture pairs a colour program with a mono one, and SetupDiagram::drawPicture runs
 * one of them from a given top-left cell. A program mixes glyphs with control codes: a colour
 * stays in force across rows until the next SetColour, and NextRow returns to the picture's left
 * column. Text that depends on the setup is not stored here but marked by a label number.
 */
#include "setup/pictures.h"

#include "setup/labels.h"
#include "base/setup_record.h"

namespace quil {

namespace {

// Picture program bytes.
constexpr uint8_t NextRow = 0;
// These codes must equal the ones in picture.cpp, which reads the tables with its own copy of the
// constants.
constexpr uint8_t SetColour = 1;
// The label's width is not in the table, so the cells around it must allow for it: the pin row of
// ChipColour has eight fixed cells, which leaves two of its ten for the LabelPins text.
constexpr uint8_t InsertLabel = 2;
// Ends the last row too, so no NextRow stands before it.
constexpr uint8_t EndPicture = 3;

// Code page 437 glyphs.
constexpr uint8_t SP = 0x20;   // blank
constexpr uint8_t LO = 0xDC;   // lower half block
constexpr uint8_t UP = 0xDF;   // upper half block
constexpr uint8_t FB = 0xDB;   // full block
constexpr uint8_t LH = 0xDD;   // left half block
constexpr uint8_t RH = 0xDE;   // right half block
constexpr uint8_t SQ = 0xFE;   // small square
constexpr uint8_t DOT = 0x07;  // bullet
constexpr uint8_t ARR = 0x10;  // right-pointing triangle
constexpr uint8_t TUP = 0x1E;  // up-pointing triangle
constexpr uint8_t TDN = 0x1F;  // down-pointing triangle
constexpr uint8_t DBL = 0xCD;  // double horizontal line
constexpr uint8_t VL = 0xB3;   // single vertical line
constexpr uint8_t TL = 0xDA;   // single top-left corner
constexpr uint8_t HL = 0xC4;   // single horizontal line
constexpr uint8_t TR = 0xBF;   // single top-right corner

// clang-format off
constexpr uint8_t ChipColour[] = {
    SetColour, 0x70, SP, LO, LO, LO, LO, LO, LO, LO, LO, SP, NextRow,
    SetColour, 0x78, SP, SetColour, 0x0C, DOT, SetColour, 0x07, SP, InsertLabel, LabelPins,
        'p', 'i', 'n', SP, SetColour, 0x78, SP, NextRow,
    SP, RH, FB, FB, FB, FB, FB, FB, LH, SP, NextRow,
    SetColour, 0x73, RH, SetColour, 0x30, SQ, SetColour, 0x3B, InsertLabel, LabelFirst, '-',
        SetColour, 0x73, LH, NextRow,
    RH, SetColour, 0x3B, SP, InsertLabel, LabelLast, SP, SetColour, 0x73, LH, NextRow,
    RH, SetColour, 0x30, LO, LO, LO, LO, LO, LO, LO, LO, SetColour, 0x73, LH, NextRow,
    RH, SetColour, 0x0C, DOT, SetColour, 0x07, InsertLabel, LabelSize, 'K', 'B', SP,
        SetColour, 0x73, LH, NextRow,
    RH, SetColour, 0x3B, SP, 'D', InsertLabel, LabelBits, SetColour, 0x73, LH, NextRow,
    RH, SetColour, 0x30, LO, LO, LO, SP, SP, LO, LO, LO, SetColour, 0x73, LH, NextRow,
    RH, SetColour, 0x30, FB, SetColour, 0x07, TDN, SetColour, 0x30, FB, SP, SP, FB,
        SetColour, 0x07, TUP, SetColour, 0x30, FB, SetColour, 0x73, LH,
    EndPicture,
};

// Row 2 draws nine cells and leaves the tenth as it was.
constexpr uint8_t ChipMono[] = {
    SetColour, 0x07, SP, LO, LO, LO, LO, LO, LO, LO, LO, SP, NextRow,
    SetColour, 0x70, FB, DOT, SP, InsertLabel, LabelPins, 'p', 'i', 'n', SP, FB, NextRow,
    SetColour, 0x07, SP, VL, VL, VL, VL, VL, VL, VL, VL, NextRow,
    SetColour, 0x70, LH, SQ, InsertLabel, LabelFirst, '-', RH, NextRow,
    LH, SP, InsertLabel, LabelLast, SP, RH, NextRow,
    LH, LO, LO, LO, LO, LO, LO, LO, LO, RH, NextRow,
    LH, SetColour, 0x07, DOT, InsertLabel, LabelSize, 'K', 'B', SP, SetColour, 0x70, RH, NextRow,
    LH, SP, 'D', InsertLabel, LabelBits, RH, NextRow,
    LH, LO, LO, LO, SP, SP, LO, LO, LO, RH, NextRow,
    SetColour, 0x07, RH, SP, TDN, SP, FB, FB, SP, TUP, SP, LH,
    EndPicture,
};

// Counting cells from 0, the blocks stand at 1 and 5 and the bullets at 3 and 7. Both rows must
// keep the same columns, because each block is made of an UP half above a LO half.
constexpr uint8_t Select32PinColour[] = {
    SetColour, 0x74, RH, UP, SetColour, 0x04, LH, SetColour, 0x07, DOT, SetColour, 0x04, RH,
        SetColour, 0x74, UP, SetColour, 0x04, LH, SetColour, 0x07, DOT, RH, NextRow,
    SetColour, 0x74, RH, LO, SetColour, 0x04, LH, SetColour, 0x07, DOT, SetColour, 0x04, RH,
        SetColour, 0x74, LO, SetColour, 0x04, LH, SetColour, 0x07, DOT, RH,
    EndPicture,
};

// Same cells as the colour variant, but with LO above UP, so the two halves touch at the row
// boundary and form one solid block.
constexpr uint8_t Select32PinMono[] = {
    SetColour, 0x70, LH, LO, SP, DOT, SP, LO, SP, DOT, RH, NextRow,
    LH, UP, SP, DOT, SP, UP, SP, DOT, RH,
    EndPicture,
};

// Blocks at cells 1 and 7, bullets at 3 and 5.
constexpr uint8_t Select27512Colour[] = {
    SetColour, 0x74, RH, UP, SetColour, 0x04, LH, SetColour, 0x07, DOT, SP, DOT,
        SetColour, 0x04, RH, SetColour, 0x74, UP, LH, NextRow,
    SetColour, 0x74, RH, LO, SetColour, 0x04, LH, SetColour, 0x07, DOT, SP, DOT,
        SetColour, 0x04, RH, SetColour, 0x74, LO, LH,
    EndPicture,
};

constexpr uint8_t Select27512Mono[] = {
    SetColour, 0x70, LH, LO, SP, DOT, SP, DOT, SP, LO, RH, NextRow,
    LH, UP, SP, DOT, SP, DOT, SP, UP, RH,
    EndPicture,
};

// Blocks at cells 3 and 7, bullets at 1 and 5.
constexpr uint8_t Select28PinColour[] = {
    SetColour, 0x07, LH, DOT, SetColour, 0x04, RH, SetColour, 0x74, UP, SetColour, 0x04, LH,
        SetColour, 0x07, DOT, SetColour, 0x04, RH, SetColour, 0x74, UP, LH, NextRow,
    SetColour, 0x07, LH, DOT, SetColour, 0x04, RH, SetColour, 0x74, LO, SetColour, 0x04, LH,
        SetColour, 0x07, DOT, SetColour, 0x04, RH, SetColour, 0x74, LO, LH,
    EndPicture,
};

constexpr uint8_t Select28PinMono[] = {
    SetColour, 0x70, LH, DOT, SP, LO, SP, DOT, SP, LO, RH, NextRow,
    LH, DOT, SP, UP, SP, DOT, SP, UP, RH,
    EndPicture,
};

// The two arrow programs differ only in their colour byte.
constexpr uint8_t ArrowColour[] = {SetColour, 0x74, DBL, ARR, EndPicture};
constexpr uint8_t ArrowMono[] = {SetColour, 0x07, DBL, ARR, EndPicture};

constexpr uint8_t PortColour[] = {
    SetColour, 0x78, SP, LO, LO, LO, LO, LO, LO, LO, LO, SP, NextRow,
    SetColour, 0x07, SP, 'p', 'a', 'r', 'a', 'l', 'l', 'e', 'l', SP, NextRow,
    SetColour, 0x78, RH, SetColour, 0x07, SP, SP, 'p', 'o', 'r', 't', SP, SP,
        SetColour, 0x78, LH, NextRow,
    SetColour, 0x78, RH, SP, SetColour, 0x07, SP, SP, SP, SP, SP, SP, SetColour, 0x78, SP, LH,
    EndPicture,
};

// Rows 2 and 3 draw nine and eight cells.
constexpr uint8_t PortMono[] = {
    SetColour, 0x07, SP, TL, HL, HL, HL, HL, HL, HL, TR, SP, NextRow,
    SetColour, 0x70, SP, 'p', 'a', 'r', 'a', 'l', 'l', 'e', 'l', SP, NextRow,
    FB, SP, SP, 'p', 'o', 'r', 't', SP, SP, NextRow,
    FB, FB, SP, SP, SP, SP, SP, SP,
    EndPicture,
};
// clang-format on

}  // namespace

// The extern declarations in pictures.h give these constants external linkage; without that
// include, const would keep them local to this file.
const Picture ChipPicture = {ChipColour, ChipMono};
const Picture SelectPicture32Pin = {Select32PinColour, Select32PinMono};
const Picture SelectPicture27512 = {Select27512Colour, Select27512Mono};
const Picture SelectPicture28Pin = {Select28PinColour, Select28PinMono};
const Picture ArrowPicture = {ArrowColour, ArrowMono};
const Picture PortPicture = {PortColour, PortMono};

// Relies on the order of the RomType codes, where 27040, 27020 and 27010 come first, then 27512.
// Code 1 (27020) passes the first test, while code 4 (27256) fails both and gets the 28-pin
// picture, as does any higher value. The reference is to a constant that lasts for the whole run.
const Picture& selectPictureFor(uint8_t romType) {
    if (romType <= Rom27010) return SelectPicture32Pin;
    if (romType == Rom27512) return SelectPicture27512;
    return SelectPicture28Pin;
}

}  // namespace quil
