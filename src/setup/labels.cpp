#include "setup/labels.h"

#include "console/console.h"
#include "setup/chip_layout.h"

namespace quil {

namespace {

// By RomType code: 27040, 27020, 27010, 27512, 27256, 27128, 2764.
constexpr const char* PinTexts[RomTypeCount] = {"32", "32", "32", "28", "28", "28", "28"};
// 0xF2 is the "greater than or equal" glyph.
// clang-format off
constexpr const char* SizeTexts[RomTypeCount] = {
    " 512", " 512", "\xF2" "128", "\xF2" "128", " \xF2" "32", " \xF2" "32", " \xF2" "32",
};
// clang-format on

// A code outside the list (only a damaged setup could hold one) is labelled
// as the last type, so the tables are never read past their ends.
uint8_t romIndex(uint8_t romType) { return romType < RomTypeCount ? romType : Rom2764; }

ImageAddress firstAddress(const LabelContext& context) {
    const uint8_t set = chipPlaceOf(context.setup.setSplit, context.chipIndex).setNumber;
    return (context.setup.offsetValue() + set * context.chipSize) & AddressMask;
}

}  // namespace

void labelPins(const LabelContext& context) { context.console.putString(PinTexts[romIndex(context.setup.romType)]); }

void labelSize(const LabelContext& context) { context.console.putString(SizeTexts[romIndex(context.setup.romType)]); }

void labelBits(const LabelContext& context) {
    context.console.putString(chipPlaceOf(context.setup.setSplit, context.chipIndex).dataLines);
}

void labelFirst(const LabelContext& context) { context.console.printHex24(firstAddress(context)); }

void labelLast(const LabelContext& context) {
    context.console.printHex24((firstAddress(context) + context.chipSize - 1) & AddressMask);
}

}  // namespace quil
