// Opening and closing full-screen mode: the adapter test, the choice of the
// colour table, the position of the 80 x 25 window on the real screen, and
// saving, clearing and restoring the DOS screen underneath.
#include "console/console.h"

namespace quil {

namespace {

constexpr uint8_t VideoModeMono = 7;
constexpr uint8_t VideoModeText80 = 3;
constexpr uint8_t CursorHiddenStart = 0x20;  // bit 5 switches the cursor off
constexpr uint8_t CursorHiddenEnd = 0;
constexpr uint8_t CursorMonoStart = 12, CursorMonoEnd = 13;
constexpr uint8_t CursorColourStart = 6, CursorColourEnd = 7;
constexpr uint16_t BiosScreenColumns = 0x4A;  // word
constexpr uint16_t BiosLastRow = 0x84;        // byte, 0 on adapters that do not keep it
constexpr uint8_t DefaultLastRow = 24;
constexpr uint8_t MonoFlagBit = 0x01;

}  // namespace

void Console::openScreen() {
    if (!directVideo_) {
        chooseAdapter();
        machine_.videoSetCursorShape(CursorHiddenStart, CursorHiddenEnd);
        placeWindow();
        saveScreen();
    }
    clearScreen();
    directVideo_ = true;
}

void Console::closeScreen() {
    if (!directVideo_) return;  // nothing was saved to put back
    if (monoAdapter_) {
        machine_.videoSetCursorShape(CursorMonoStart, CursorMonoEnd);
    } else {
        machine_.videoSetCursorShape(CursorColourStart, CursorColourEnd);
    }
    for (uint16_t cell = 0; cell < ScreenSaveCells; ++cell) {
        machine_.videoStore(videoSegment_, uint16_t(cell * 2), screenSave_[cell]);
    }
    directVideo_ = false;
}

// Mode 7 is the monochrome adapter; 40-column modes are switched to 80
// columns. The mono table is taken for the mono adapter and for a colour
// adapter whose user asked for monochrome.
void Console::chooseAdapter() {
    uint8_t mode = machine_.videoGetMode();
    bool monoWanted = (setups_.block.monoFlag & MonoFlagBit) != 0;
    if (mode == VideoModeMono) {
        videoSegment_ = VideoSegmentMono;
        monoAdapter_ = true;
        monoWanted = true;
    } else if (mode == 0 || mode == 1) {
        machine_.videoSetMode(VideoModeText80);
    }
    if (monoWanted) {
        table_ = ColourTableMono;
        monoColours_ = true;
    }
}

// Centres the window on the screen the BIOS describes. A screen smaller
// than the window (fewer than 80 columns or 25 rows) puts the window at the
// top-left corner instead of before the start of video memory.
void Console::placeWindow() {
    uint16_t columns = machine_.biosDataWord(BiosScreenColumns);
    uint8_t lastRow = machine_.biosDataByte(BiosLastRow);
    if (lastRow == 0) lastRow = DefaultLastRow;
    uint16_t top = lastRow / 2 >= WindowRows / 2 ? uint16_t(lastRow / 2 - WindowRows / 2) : 0;
    uint16_t left = columns / 2 >= WindowColumns / 2 ? uint16_t(columns / 2 - WindowColumns / 2) : 0;
    uint16_t offset = uint16_t(2 * (top * columns + left));
    uint16_t rowBytes = uint16_t(2 * columns);
    for (uint8_t row = 0; row < WindowRows; ++row) {
        rowOffsets_[row] = offset;
        offset = uint16_t(offset + rowBytes);
    }
}

void Console::saveScreen() {
    for (uint16_t cell = 0; cell < ScreenSaveCells; ++cell) {
        screenSave_[cell] = machine_.videoLoad(videoSegment_, uint16_t(cell * 2));
    }
}

void Console::clearScreen() {
    for (uint16_t cell = 0; cell < ScreenSaveCells; ++cell) {
        machine_.videoStore(videoSegment_, uint16_t(cell * 2), 0);
    }
}

}  // namespace quil
