#include "linux/bios_data.h"

#include <algorithm>

#include "console/console.h"
#include "linux/pc_video.h"

namespace quil::host {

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
    putWord(ScreenColumns, size.columns);
    area_[LastRow] = uint8_t(size.rows - 1);
}

void BiosData::setLptBase(unsigned index, uint16_t base) {
    if (index < 4) putWord(uint16_t(LptTable + 2 * index), base);
}

void BiosData::putWord(uint16_t offset, uint16_t value) {
    area_[offset] = uint8_t(value & 0xFF);
    area_[offset + 1] = uint8_t(value >> 8);
}

}  // namespace quil::host
