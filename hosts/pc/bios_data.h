#pragma once
// The BIOS data area (segment 0040h) as the program reads it: the LPT base
// address table (08h-0Fh), the video mode (49h), the screen's column count
// (4Ah, a word) and its last row (84h). Every other byte reads 0.
#include <stdint.h>

#include <array>

namespace quil::pc {

struct ScreenSize {
    uint16_t columns;
    uint16_t rows;
};

// The text screen the BIOS describes for a terminal of the given size. The
// program's window is 80 x 25, so a smaller terminal is reported as 80 x 25
// (the terminal then says that it is too small); a larger one as itself,
// cut so that the whole screen fits the 7920 cells (those of a 132 x 60
// screen) that the program saves under its window and puts back.
ScreenSize biosScreenSize(uint16_t terminalColumns, uint16_t terminalRows);

class BiosData {
public:
    static constexpr uint16_t LptTable = 0x08;
    static constexpr uint16_t VideoMode = 0x49;
    static constexpr uint16_t ScreenColumns = 0x4A;
    static constexpr uint16_t LastRow = 0x84;

    BiosData();

    void setScreen(ScreenSize size);
    ScreenSize screen() const { return screen_; }
    void setVideoMode(uint8_t mode) { area_[VideoMode] = mode; }
    void setLptBase(unsigned index, uint16_t base);  // index 0..3 = LPT1..LPT4
    // Any byte or word of the area (offsets 0 to FFh; others are ignored).
    void setByte(uint16_t offset, uint8_t value) {
        if (offset < area_.size()) area_[offset] = value;
    }
    void setWord(uint16_t offset, uint16_t value) {
        setByte(offset, uint8_t(value & 0xFF));
        setByte(uint16_t(offset + 1), uint8_t(value >> 8));
    }

    uint8_t byte(uint16_t offset) const { return offset < area_.size() ? area_[offset] : 0; }
    uint16_t word(uint16_t offset) const { return uint16_t(byte(offset) | (byte(uint16_t(offset + 1)) << 8)); }

private:
    std::array<uint8_t, 0x100> area_{};
    ScreenSize screen_{80, 25};
};

}  // namespace quil::pc
