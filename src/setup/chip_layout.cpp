#include "setup/chip_layout.h"

#include "base/setup_record.h"

namespace quil {

namespace {

struct ChipLayout {
    uint8_t count;
    ChipPlace chips[MaxChips];
};

constexpr const char* Lines0To7 = "0-D7  ";
constexpr const char* Lines8To15 = "8-D15 ";
constexpr const char* Lines16To23 = "16-D23";
constexpr const char* Lines24To31 = "24-D31";

// By SetSplit code: 1x1, 1x2, 1x4, 2x1, 2x2, 4x1. The split of a set runs
// across the data bus; the sets follow one another in the address space.
constexpr ChipLayout ChipLayouts[SetSplitCount] = {
    {1, {{0, Lines0To7}, {0, Lines0To7}, {0, Lines0To7}, {0, Lines0To7}}},
    {2, {{0, Lines0To7}, {0, Lines8To15}, {0, Lines0To7}, {0, Lines0To7}}},
    {4, {{0, Lines0To7}, {0, Lines8To15}, {0, Lines16To23}, {0, Lines24To31}}},
    {2, {{0, Lines0To7}, {1, Lines0To7}, {0, Lines0To7}, {0, Lines0To7}}},
    {4, {{0, Lines0To7}, {0, Lines8To15}, {1, Lines0To7}, {1, Lines8To15}}},
    {4, {{0, Lines0To7}, {1, Lines0To7}, {2, Lines0To7}, {3, Lines0To7}}},
};

// A code outside the list (only a damaged setup could hold one) is drawn
// as 1x1, so the table is never read past its end.
const ChipLayout& layoutOf(uint8_t setSplit) { return ChipLayouts[setSplit < SetSplitCount ? setSplit : Split1x1]; }

}  // namespace

uint8_t chipCountOf(uint8_t setSplit) { return layoutOf(setSplit).count; }

const ChipPlace& chipPlaceOf(uint8_t setSplit, uint8_t chipIndex) {
    return layoutOf(setSplit).chips[chipIndex < MaxChips ? chipIndex : 0];
}

}  // namespace quil
