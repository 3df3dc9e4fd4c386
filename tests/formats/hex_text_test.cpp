/*
 * Loads plain hex text, where two adjacent hex digits make one byte and other characters are
 * passed over. The table cases go through expectGoodLoad, which compares the image, the statistics
 * and the console output; a separate test puts a pair across a buffer refill.
 */
#include <gtest/gtest.h>

#include "formats/load_harness.h"

namespace quil::test {
namespace {

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
class HexTextFile : public testing::TestWithParam<GoodLoadCase> {};

// In "0x1F" the 0 and the x are dropped together, then 1F is stored. Addresses wrap at 24 bits:
// from 0xFFFFFF on, AA is out of range and BB lands at 0.
TEST_P(HexTextFile, StoresEveryPairFromTheOffsetOn) {
    expectGoodLoad(loadSetup(FileHex, GetParam().offset), GetParam());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, HexTextFile,
    testing::Values(
        GoodLoadCase{"pairs_across_blank_and_line_end", "12 34\r\n56", 0x100, {{0x100, {0x12, 0x34, 0x56}}}, 3, 0x102,
                    false},
        GoodLoadCase{"blank_breaks_the_pair", "1 2", 0x100, {}, 0, 0, false},
        GoodLoadCase{"lone_digit_at_the_end_is_lost", "123", 0x100, {{0x100, {0x12}}}, 1, 0x100, false},
        GoodLoadCase{"broken_pair_dropped_with_its_digit", "0x1F", 0x100, {{0x100, {0x1F}}}, 1, 0x100, false},
        GoodLoadCase{"lower_case", "ab", 0x100, {{0x100, {0xAB}}}, 1, 0x100, false},
        GoodLoadCase{"empty", "", 0x100, {}, 0, 0, false},
        GoodLoadCase{"no_adjacent_digits", "a b c\r\nxyz 1-2", 0x100, {}, 0, 0, false},
        GoodLoadCase{"runs_without_separators", "00FF1a", 0, {{0, {0x00, 0xFF, 0x1A}}}, 3, 2, false},
        GoodLoadCase{"record_marks_are_text", ":0102S3", 0, {{0, {0x01, 0x02}}}, 2, 1, false},
        GoodLoadCase{"offset_at_image_size", "1234", 0x2000, {}, 0, 0, true},
        GoodLoadCase{"tail_beyond_image", "AA BB CC", 0x1FFE, {{0x1FFE, {0xAA, 0xBB}}}, 2, 0x1FFF, true},
        GoodLoadCase{"address_wraps_at_24_bits", "AA BB", 0xFFFFFF, {{0, {0xBB}}}, 1, 0, true}),
    [](const testing::TestParamInfo<GoodLoadCase>& info) { return std::string(info.param.name); });

TEST(HexTextReader, ReadsAcrossBufferRefills) {
    // A pair split by the 8192-byte buffer boundary is still one byte.
    std::string text = std::string(8191, ' ') + "C3" + std::string(10000, '-') + "3C";
    // C is the last byte of the first buffer and 3 the first of the second. Blanks and dashes take
    // up no address, so the two bytes end up side by side at 0x10 and 0x11.
    LoadHarness run(loadSetup(FileHex, 0x10));
    EXPECT_EQ(run.load(text), std::nullopt);
    EXPECT_EQ(run.cacheFile(), expectedImage(run.imageSize(), {{0x10, {0xC3, 0x3C}}}));
}
// clang-format on

}  // namespace
}  // namespace quil::test
