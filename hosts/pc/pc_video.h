#pragma once
// The PC's text video memory and the video BIOS state the program uses: the
// colour segment B800h and the monochrome segment B000h, 32 KB each, kept
// as 16-bit cells (attribute high, character low); the video mode and the
// cursor shape.
//
// Offsets are byte offsets into the segment, as on the PC: a word store at
// an odd offset spans two cells. Bytes beyond the 32 KB of a segment, and
// other segments, are not video memory: stores there are dropped and loads
// read 0, and each such access of the program is counted.
#include <stddef.h>
#include <stdint.h>

#include <array>

namespace quil::pc {

class PcVideo {
public:
    static constexpr size_t SegmentBytes = 32768;
    static constexpr size_t SegmentCells = SegmentBytes / 2;
    static constexpr uint8_t TextMode80 = 3;
    static constexpr uint8_t CursorOffBit = 0x20;

    uint8_t mode() const { return mode_; }
    // As the BIOS does: the mode's video memory is cleared unless bit 7 of
    // the mode asks to keep it, and the cursor gets its normal shape.
    void setMode(uint8_t mode);
    // Only the mode, as a test's starting state.
    void setModeDirect(uint8_t mode) { mode_ = mode; }

    void setCursorShape(uint8_t startLine, uint8_t endLine);
    bool cursorHidden() const { return (cursorStart_ & CursorOffBit) != 0; }
    uint8_t cursorStart() const { return cursorStart_; }
    uint8_t cursorEnd() const { return cursorEnd_; }

    void store(uint16_t segment, uint16_t offset, uint16_t cell);
    uint16_t load(uint16_t segment, uint16_t offset);
    // A cell as it stands, without counting the look.
    uint16_t cell(uint16_t segment, uint16_t offset) const;
    unsigned outsideAccesses() const { return outsideAccesses_; }

    // The cells of a segment; nullptr for any other segment.
    const uint16_t* cells(uint16_t segment) const;

private:
    using Memory = std::array<uint16_t, SegmentCells>;

    Memory* memory(uint16_t segment);
    const Memory* memory(uint16_t segment) const;
    bool inside(uint16_t segment, uint16_t offset) const;
    static void storeByte(Memory& memory, uint32_t offset, uint8_t value);
    static uint8_t loadByte(const Memory& memory, uint32_t offset);

    Memory colour_{};
    Memory mono_{};
    uint8_t mode_ = TextMode80;
    uint8_t cursorStart_ = 6;
    uint8_t cursorEnd_ = 7;
    unsigned outsideAccesses_ = 0;
};

}  // namespace quil::pc
