/*
 * Runs the byte programs that describe pictures: characters go to the console at the cursor, while
 * a few low codes change row or colour, insert a live value through a table of label routines, or
 * stop.
 */
#include "console/console.h"
#include "setup/diagram.h"
#include "setup/labels.h"
#include "store/geometry.h"

namespace quil {

namespace {

// Picture program bytes; 4 to 255 are characters.
constexpr uint8_t NextRow = 0;
constexpr uint8_t SetColour = 1;
constexpr uint8_t InsertLabel = 2;
constexpr uint8_t EndPicture = 3;

// By label number (LabelPins to LabelLast).
constexpr LabelRoutine LabelRoutines[LabelCount] = {
    labelPins, labelSize, labelBits, labelFirst, labelLast,
};

}  // namespace

void SetupDiagram::drawPicture(const Picture& picture, uint8_t column, uint8_t row, uint8_t chipIndex) {
    const uint8_t* program = console_.monoColours() ? picture.mono : picture.colour;
    console_.setCursor(column, row);
    // The loop has no length to go by, so a program must end with EndPicture.
    for (;;) {
        const uint8_t code = *program++;
        switch (code) {
        case EndPicture: return;
        case NextRow: console_.setCursor(column, uint8_t(console_.cursorRow() + 1)); break;
        // Taking the operand here keeps a 0x07 after SetColour from being drawn as a bullet.
        case SetColour: console_.setColour(*program++); break;
        case InsertLabel: insertLabel(*program++, chipIndex); break;
        default: console_.putChar(code); break;
        }
    }
}

void SetupDiagram::insertLabel(uint8_t label, uint8_t chipIndex) {
    // The operand is already consumed, so an unknown label draws nothing and the picture
    // continues.
    if (label >= LabelCount) return;
    const LabelContext context{console_, setups_.liveSetup, geometry_.chipSize(), chipIndex};
    LabelRoutines[label](context);
}

}  // namespace quil
