#pragma once
// The console: line mode through DOS character output, full-screen mode
// straight into text video memory (an 80 x 25 window centred on the screen),
// encoded texts, frames, hex output, the bell, and the keyboard.
#include <stdint.h>
#include "machine/machine.h"
#include "base/characters.h"
#include "base/console_output.h"
#include "base/console_text.h"
#include "base/setup_record.h"
#include "console/colour_table.h"
#include "console/key_codes.h"

namespace quil {

inline constexpr uint8_t WindowColumns = 80;
inline constexpr uint8_t WindowRows = 25;
inline constexpr uint16_t ScreenSaveCells = 7920;  // a 132 x 60 screen

// The result of the hex entry field.
struct HexEntry {
    uint32_t value;  // 24 bits
    bool accepted;   // Enter; false for Esc or "O"
};

class Console final : public ConsoleOutput {
public:
    Console(Machine& machine, const SetupState& setups);

    // --- screen and text output ---
    void openScreen();
    void closeScreen();
    void putChar(uint8_t character);
    void putCell(uint8_t character, uint8_t column, uint8_t row);
    // The window cursor and the colour that output goes in.
    void setCursor(uint8_t column, uint8_t row);
    void setColumn(uint8_t column) { column_ = column; }
    uint8_t cursorColumn() const { return column_; }
    uint8_t cursorRow() const { return row_; }
    // A PC attribute, or the ColourTable slot of the variant in force.
    void setColour(uint8_t attribute) { colour_ = attribute; }
    void selectColour(uint8_t slot) { colour_ = table_.slots[slot]; }
    uint8_t currentColour() const { return colour_; }
    void printText(ConsoleText text) override;
    // A plain NUL-ended string, character by character, and a run of blanks.
    void putString(const char* text);
    void putBlanks(uint8_t count);
    void printPlaced(PlacedText list);
    void drawFrame(uint8_t left, uint8_t top, uint8_t innerWidth, uint8_t innerHeight);
    void drawDivider(uint8_t column, uint8_t row, uint8_t length);
    void printHexDigit(uint8_t value);
    void printHexByte(uint8_t value);
    void printHexWord(uint16_t value);
    void printHex24(ImageAddress value);
    void printValue(ImageAddress value);
    void printFileAddress(ImageAddress address);
    void beep() override;

    // ColourTable slot of the variant in force.
    uint8_t colour(uint8_t slot) const { return table_.slots[slot]; }

    bool directVideo() const { return directVideo_; }
    bool monoAdapter() const { return monoAdapter_; }
    bool monoColours() const { return monoColours_; }
    uint16_t videoSegment() const { return videoSegment_; }

    // --- keyboard ---
    bool pollKey(uint8_t& code);
    uint8_t readKey();
    uint8_t readKeyUpper();
    HexEntry enterHex();

private:
    // openScreen's steps
    void chooseAdapter();
    void placeWindow();
    void saveScreen();
    void clearScreen();
    // Prints one ConsoleText and returns the byte after its end mark.
    const uint8_t* printTextFrom(const uint8_t* text);
    void putNewLine();
    // enterHex's display steps
    void showHexField(uint8_t startColumn, uint32_t value);
    void closeHexField(uint8_t startColumn, uint32_t value);

    Machine& machine_;
    const SetupState& setups_;
    ColourTable table_;
    uint8_t column_ = 0;
    uint8_t row_ = 0;
    uint8_t colour_ = 0;
    bool directVideo_ = false;
    bool monoAdapter_ = false;
    bool monoColours_ = false;
    uint16_t videoSegment_ = VideoSegmentColour;
    uint16_t rowOffsets_[WindowRows] = {};
    uint16_t screenSave_[ScreenSaveCells] = {};
};

}  // namespace quil
