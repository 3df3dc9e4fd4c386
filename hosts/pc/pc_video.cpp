/*
 * Keeps text memory as 16-bit cells while the program addresses it in bytes, so each word access
 * is split into two byte accesses that find their cell by half the offset and their half by its
 * lowest bit. The program's stores and loads count accesses outside the memory; the const lookups
 * do not. The choice of segment rests with memory(), whose null answer marks a segment that is not
 * video memory.
 */
#include "pc/pc_video.h"

#include "machine/machine.h"

namespace quil::pc {

namespace {

constexpr uint8_t KeepMemoryBit = 0x80;
constexpr uint8_t MonoMode = 7;
constexpr uint8_t ColourCursorStart = 6, ColourCursorEnd = 7;
constexpr uint8_t MonoCursorStart = 12, MonoCursorEnd = 13;

}  // namespace

void PcVideo::setMode(uint8_t mode) {
    mode_ = uint8_t(mode & ~KeepMemoryBit);
    if ((mode & KeepMemoryBit) == 0) {
        (mode_ == MonoMode ? mono_ : colour_).fill(0x0720);  // blanks, normal attribute
    }
    cursorStart_ = mode_ == MonoMode ? MonoCursorStart : ColourCursorStart;
    cursorEnd_ = mode_ == MonoMode ? MonoCursorEnd : ColourCursorEnd;
}

void PcVideo::setCursorShape(uint8_t startLine, uint8_t endLine) {
    cursorStart_ = startLine;
    cursorEnd_ = endLine;
}

bool PcVideo::inside(uint16_t segment, uint16_t offset) const {
    // Both bytes must fit: 32766 is the last offset inside, and 32767 already counts as outside.
    return memory(segment) != nullptr && uint32_t(offset) + 1 < SegmentBytes;
}

void PcVideo::store(uint16_t segment, uint16_t offset, uint16_t cell) {
    // Counted but not refused: at offset 32767 the low byte is still stored and only the high one
    // is dropped.
    if (!inside(segment, offset)) ++outsideAccesses_;
    Memory* target = memory(segment);
    if (target == nullptr) return;
    storeByte(*target, offset, uint8_t(cell & 0xFF));
    storeByte(*target, uint32_t(offset) + 1, uint8_t(cell >> 8));
}

uint16_t PcVideo::load(uint16_t segment, uint16_t offset) {
    if (!inside(segment, offset)) ++outsideAccesses_;
    return cell(segment, offset);
}

uint16_t PcVideo::cell(uint16_t segment, uint16_t offset) const {
    const Memory* source = memory(segment);
    if (source == nullptr) return 0;
    return uint16_t(loadByte(*source, offset) | (loadByte(*source, uint32_t(offset) + 1) << 8));
}

const uint16_t* PcVideo::cells(uint16_t segment) const {
    const Memory* source = memory(segment);
    return source == nullptr ? nullptr : source->data();
}

PcVideo::Memory* PcVideo::memory(uint16_t segment) {
    if (segment == VideoSegmentColour) return &colour_;
    if (segment == VideoSegmentMono) return &mono_;
    return nullptr;
}

// The other overload only picks an address and changes nothing, so it can serve here too.
const PcVideo::Memory* PcVideo::memory(uint16_t segment) const { return const_cast<PcVideo*>(this)->memory(segment); }

void PcVideo::storeByte(Memory& memory, uint32_t offset, uint8_t value) {
    if (offset >= SegmentBytes) return;
    uint16_t& cell = memory[offset / 2];
    // Storing 1234h at offset 1 puts 34h in the high half of cell 0 and 12h in the low half of
    // cell 1.
    cell = (offset & 1) ? uint16_t((cell & 0x00FF) | (value << 8)) : uint16_t((cell & 0xFF00) | value);
}

uint8_t PcVideo::loadByte(const Memory& memory, uint32_t offset) {
    if (offset >= SegmentBytes) return 0;
    uint16_t cell = memory[offset / 2];
    return (offset & 1) ? uint8_t(cell >> 8) : uint8_t(cell & 0xFF);
}

}  // namespace quil::pc
