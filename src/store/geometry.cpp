#include "store/geometry.h"

namespace quil {

namespace {

// Bytes in one chip, by RomType.
constexpr uint32_t ChipSizes[RomTypeCount] = {
    0x080000,  // 27040
    0x040000,  // 27020
    0x020000,  // 27010
    0x010000,  // 27512
    0x008000,  // 27256
    0x004000,  // 27128
    0x002000,  // 2764
};

// Chip factor by SetSplit, as a left shift of the chip size.
constexpr uint8_t SplitShifts[SetSplitCount] = {
    0,  // 1x1
    1,  // 1x2
    2,  // 1x4
    1,  // 2x1
    2,  // 2x2
    2,  // 4x1
};

// The setup file loader turns away records with codes out of range, so
// these never see one; should one arrive all the same, it reads as code 0
// rather than reaching past the end of a table.
uint8_t chipSizeIndex(uint8_t romType) { return romType < RomTypeCount ? romType : 0; }
uint8_t splitShiftIndex(uint8_t setSplit) { return setSplit < SetSplitCount ? setSplit : 0; }

}  // namespace

void ImageGeometry::computeGeometry() {
    const SetupRecord& live = setups_.liveSetup;
    chipSize_ = ChipSizes[chipSizeIndex(live.romType)];
    imageSize_ = (chipSize_ << SplitShifts[splitShiftIndex(live.setSplit)]) & AddressMask;
}

uint8_t ImageGeometry::chipCount() const {
    return uint8_t(1u << SplitShifts[splitShiftIndex(setups_.liveSetup.setSplit)]);
}

}  // namespace quil
