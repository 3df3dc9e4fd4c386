// Chip and image sizes by RomType and SetSplit.
#include "store/geometry.h"

#include <gtest/gtest.h>

#include <string>

#include "support/setup_files.h"

namespace quil::test {
namespace {

struct Geometry {
    uint32_t chipSize;
    uint32_t imageSize;
    uint8_t chipCount;
};

Geometry geometryOf(uint8_t romType, uint8_t setSplit) {
    SetupState setups{};
    setups.liveSetup = makeSetup(romType, setSplit, FileIntel);
    ImageGeometry geometry(setups);
    geometry.computeGeometry();
    return {geometry.chipSize(), geometry.imageSize(), geometry.chipCount()};
}

TEST(Geometry, NamedCases) {
    struct Case {
        uint8_t romType, setSplit;
        uint32_t chipSize, imageSize;
    };
    // clang-format off
    const Case cases[] = {
        {Rom27040, Split4x1, 0x080000, 0x200000},
        {Rom2764, Split2x1, 0x002000, 0x004000},
        {Rom27512, Split1x4, 0x010000, 0x040000},
        {Rom2764, Split1x1, 0x002000, 0x002000},
        {Rom27040, Split1x4, 0x080000, 0x200000},
        {Rom27040, Split2x2, 0x080000, 0x200000},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("RomType " + std::to_string(c.romType) + " SetSplit " + std::to_string(c.setSplit));
        Geometry g = geometryOf(c.romType, c.setSplit);
        EXPECT_EQ(g.chipSize, c.chipSize);
        EXPECT_EQ(g.imageSize, c.imageSize);
    }
}

// All 42 settings: the chip's bytes times the number of chips, a whole
// number of 8192-byte pages, at most 256 of them.
TEST(Geometry, EveryRomTypeWithEverySetSplit) {
    const uint32_t chipBytes[RomTypeCount] = {524288, 262144, 131072, 65536, 32768, 16384, 8192};
    const uint8_t chips[SetSplitCount] = {1, 2, 4, 2, 4, 4};  // 1x1 1x2 1x4 2x1 2x2 4x1
    for (uint8_t rom = 0; rom < RomTypeCount; ++rom) {
        for (uint8_t split = 0; split < SetSplitCount; ++split) {
            SCOPED_TRACE("RomType " + std::to_string(rom) + " SetSplit " + std::to_string(split));
            Geometry g = geometryOf(rom, split);
            EXPECT_EQ(g.chipSize, chipBytes[rom]);
            EXPECT_EQ(g.imageSize, chipBytes[rom] * chips[split]);
            EXPECT_EQ(g.chipCount, chips[split]);
            EXPECT_EQ(g.imageSize % 8192, 0u);
            EXPECT_LE(g.imageSize / 8192, 256u);
        }
    }
}

// Codes out of range never come through the loader; should one reach the
// geometry all the same, it reads as code 0.
TEST(Geometry, CodesOutOfRangeReadAsCodeZero) {
    struct Case {
        uint8_t romType, setSplit;
        Geometry expected;
    };
    // clang-format off
    const Case cases[] = {
        {7, Split1x2, {0x080000, 0x100000, 2}},
        {255, Split1x1, {0x080000, 0x080000, 1}},
        {Rom2764, 6, {0x002000, 0x002000, 1}},
        {Rom27128, 255, {0x004000, 0x004000, 1}},
        {200, 200, {0x080000, 0x080000, 1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("RomType " + std::to_string(c.romType) + " SetSplit " + std::to_string(c.setSplit));
        Geometry g = geometryOf(c.romType, c.setSplit);
        EXPECT_EQ(g.chipSize, c.expected.chipSize);
        EXPECT_EQ(g.imageSize, c.expected.imageSize);
        EXPECT_EQ(g.chipCount, c.expected.chipCount);
    }
}

}  // namespace
}  // namespace quil::test
