#include "pc/bios_data.h"

#include <algorithm>

#include "console/console.h"
#include "pc/pc_video.h"

namespace quil::pc {

namespace {

constexpr uint16_t WindowColumns = 80;
constexpr uint16_t WindowRows = 25;
constexpr uint16_t MaxRows = 256;  // the last row is a byte

}  // namespace

ScreenSize biosScreenSize(uint16_t terminalColumns, uint16_t terminalRows) {
    if (terminalColumns < WindowColumns || terminalRows < WindowRows) return {WindowColumns, WindowRows};
    // The program saves and restores this many cells of the screen under its
    // window (the size of a 132 x 60 screen, the largest a PC shows), so a
    // larger screen would keep some of the window's cells after it closes.
    constexpr uint16_t cells = ScreenSaveCells;
    uint16_t columns = std::min<uint16_t>(terminalColumns, cells / WindowRows);
    uint16_t rows = std::min<uint16_t>({terminalRows, uint16_t(cells / columns), MaxRows});
    return {columns, rows};
}

BiosData::BiosData() {
    setScreen({WindowColumns, WindowRows});
    setVideoMode(PcVideo::TextMode80);
}

void BiosData::setScreen(ScreenSize size) {
    screen_ = size;
    setWord(ScreenColumns, size.columns);
    area_[LastRow] = uint8_t(size.rows - 1);
}

void BiosData::setLptBase(unsigned index, uint16_t base) {
    if (index < 4) setWord(uint16_t(LptTable + 2 * index), base);
}

}  // namespace quil::pc
