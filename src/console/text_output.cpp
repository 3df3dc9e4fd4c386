// Character and text output: one DOS character-output call per character in
// line mode, one video-memory store per character in full-screen mode.
#include "console/console.h"

namespace quil {

void Console::putChar(uint8_t character) {
    if (!directVideo_) {
        machine_.dosCharOut(character);
        return;
    }
    putCell(character, column_, row_);
    if (++column_ >= WindowColumns) {
        column_ = 0;
        if (++row_ >= WindowRows) row_ = 0;
    }
}

// A cell outside the window is not written: nothing lies there that the
// program owns.
void Console::putCell(uint8_t character, uint8_t column, uint8_t row) {
    if (column >= WindowColumns || row >= WindowRows) return;
    uint16_t cell = uint16_t(uint16_t(colour_) << 8 | character);
    machine_.videoStore(videoSegment_, uint16_t(rowOffsets_[row] + 2 * column), cell);
}

void Console::setCursor(uint8_t column, uint8_t row) {
    column_ = column;
    row_ = row;
}

void Console::putNewLine() {
    putChar(0x0D);
    putChar(0x0A);
}

const uint8_t* Console::printTextFrom(const uint8_t* text) {
    for (uint8_t byte = *text++; byte != TextEnd; byte = *text++) {
        if (byte >= TextFirstSelector) {
            selectColour(uint8_t(byte - TextFirstSelector));
        } else if (byte == TextNewLine) {
            putNewLine();
        } else {
            putChar(byte);
        }
    }
    return text;
}

void Console::printText(ConsoleText text) { printTextFrom(reinterpret_cast<const uint8_t*>(text)); }

void Console::putString(const char* text) {
    for (; *text != '\0'; ++text) putChar(uint8_t(*text));
}

void Console::putBlanks(uint8_t count) {
    for (uint8_t i = 0; i < count; ++i) putChar(' ');
}

void Console::printPlaced(PlacedText list) {
    const uint8_t* entry = reinterpret_cast<const uint8_t*>(list);
    while (entry[0] != TextEnd) {
        setCursor(entry[0], entry[1]);
        entry = printTextFrom(entry + 2);
    }
}

}  // namespace quil
