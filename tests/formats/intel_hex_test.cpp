/*
 * Loads Intel Hex files and checks both outcomes: a stored image with its statistics, or a run
 * ended by the format error. Good files are compared after load() has flushed the pages. When the
 * loader exits, load() returns the status and skips the flush, so the cache file then holds only
 * what had been written back earlier. The separate tests at the end use this, the DOS call counts
 * and the open handles to check stale record bytes, page write-back and where reading stops.
 * intelRecord computes correct checksums, so records with a wrong one are spelled out by hand.
 */
#include <gtest/gtest.h>

#include "formats/load_harness.h"

namespace quil::test {
namespace {

constexpr char IntelError[] = "Incorrect Intel Hex format";

// Gives ":00000001FF": the bytes add up to 1, and the checksum FF brings the sum to 0 in 8 bits.
std::string endRecord() { return intelRecord(0x01, 0, {}); }

class IntelGoodFile : public testing::TestWithParam<GoodLoadCase> {};

// A segment record adds its value times 16, a linear record its value times 65536, and the later
// of the two replaces the earlier base. Segment F000 with address FFF8 starts at 0xFFFF8, and its
// 16 bytes run on to 0x100007 without wrapping inside the segment.
TEST_P(IntelGoodFile, StoresItsDataRecords) {
    // The Offset is subtracted in 24 bits: address 0 less 0xFFFFF0 gives 0x10. The image must
    // reach 0x1FFFFF, the last address the cases store to, so this setup cannot be swapped for a
    // smaller one.
    expectGoodLoad(loadSetup(FileIntel, GetParam().offset, Rom27040, Split4x1), GetParam());
}

// The bytes A0 to AF all differ, so a misplaced one shows up. In a record at FFF8, A7 is the last
// byte below the 64 KB line and A8 the first above it.
const std::vector<uint8_t> Sixteen = countingBytes(16, 0xA0);

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Records, IntelGoodFile,
    testing::Values(
        GoodLoadCase{"data", intelRecord(0, 0x0100, {0x11, 0x22, 0x33}) + endRecord(), 0,
                 {{0x100, {0x11, 0x22, 0x33}}}, 3, 0x102, false},
        GoodLoadCase{"lower_case", lowerCase(intelRecord(0, 0xABCD, {0xAB, 0xCD, 0xEF}) + endRecord()), 0,
                 {{0xABCD, {0xAB, 0xCD, 0xEF}}}, 3, 0xABCF, false},
        GoodLoadCase{"no_record_mark", "no records in here\r\n\x1A", 0, {}, 0, 0, false},
        GoodLoadCase{"empty", "", 0, {}, 0, 0, false},
        GoodLoadCase{"text_between_records",
                 "header line\r\n" + intelRecord(0, 0x10, {1}) + "; a comment\r\n  " + intelRecord(0, 0x20, {2}),
                 0, {{0x10, {1}}, {0x20, {2}}}, 2, 0x20, false},
        GoodLoadCase{"text_right_after_checksum", ":0100100001EEtrailing text" + endRecord(), 0, {{0x10, {1}}}, 1, 0x10,
                 false},
        GoodLoadCase{"missing_end_record", intelRecord(0, 0x40, {9, 8}), 0, {{0x40, {9, 8}}}, 2, 0x41, false},
        GoodLoadCase{"nothing_after_end_record_is_read",
                 intelRecord(0, 0x40, {7}) + endRecord() + ":zz not a record\r\n" + intelRecord(0, 0x50, {6}), 0,
                 {{0x40, {7}}}, 1, 0x40, false},
        GoodLoadCase{"empty_data_record", intelRecord(0, 0x1234, {}) + endRecord(), 0, {}, 0, 0, false},
        GoodLoadCase{"extended_segment",
                 intelRecord(2, 0, {0x10, 0x00}) + intelRecord(0, 0x0010, {0x5A}) + endRecord(), 0,
                 {{0x10010, {0x5A}}}, 1, 0x10010, false},
        GoodLoadCase{"segment_record_crossing_64k",
                 intelRecord(2, 0, {0xF0, 0x00}) + intelRecord(0, 0xFFF8, Sixteen) + endRecord(), 0,
                 {{0xFFFF8, Sixteen}}, 16, 0x100007, false},
        GoodLoadCase{"record_crossing_64k_without_base", intelRecord(0, 0xFFF8, Sixteen), 0, {{0xFFF8, Sixteen}}, 16,
                 0x10007, false},
        GoodLoadCase{"extended_linear",
                 intelRecord(4, 0, {0x00, 0x01}) + intelRecord(0, 0x0010, {0x44}) + endRecord(), 0,
                 {{0x10010, {0x44}}}, 1, 0x10010, false},
        GoodLoadCase{"linear_then_segment_then_linear",
                 intelRecord(4, 0, {0x00, 0x01}) + intelRecord(2, 0, {0x20, 0x00}) + intelRecord(0, 0x0001, {0x21}) +
                     intelRecord(4, 0, {0x00, 0x03}) + intelRecord(0, 0x0002, {0x32}),
                 0, {{0x20001, {0x21}}, {0x30002, {0x32}}}, 2, 0x30002, false},
        GoodLoadCase{"linear_base_wraps_at_24_bits",
                 intelRecord(4, 0, {0x01, 0x20}) + intelRecord(0, 0x0005, {0x77}), 0x200000, {{0x5, {0x77}}}, 1, 5,
                 false},
        GoodLoadCase{"linear_address_record_keeps_extra_bytes_unused",
                 intelRecord(4, 0, {0x00, 0x01, 0xEE}) + intelRecord(0, 0x0000, {0x12}), 0, {{0x10000, {0x12}}},
                 1, 0x10000, false},
        GoodLoadCase{"types_03_and_05_passed_over",
                 intelRecord(2, 0, {0x01, 0x00}) + intelRecord(3, 0, {0x12, 0x34, 0x56, 0x78}) +
                     intelRecord(5, 0, {0x00, 0x00, 0x00, 0x00}) + intelRecord(0, 0, {0xCC}),
                 0, {{0x1000, {0xCC}}}, 1, 0x1000, false},
        GoodLoadCase{"offset_subtracted", intelRecord(0, 0x8010, {0x42}), 0x8000, {{0x10, {0x42}}}, 1, 0x10, false},
        GoodLoadCase{"below_offset_dropped", intelRecord(0, 0x7FFF, {0x42, 0x43}), 0x8000, {{0, {0x43}}}, 1, 0, true},
        GoodLoadCase{"offset_wrapping_into_image", intelRecord(0, 0x0000, {0x99}), 0xFFFFF0, {{0x10, {0x99}}}, 1, 0x10,
                 false},
        GoodLoadCase{"same_address_twice_counts_twice",
                 intelRecord(0, 0x300, {1, 2}) + intelRecord(0, 0x300, {4, 5}) + intelRecord(0, 0x100, {3}), 0,
                 {{0x100, {3}}, {0x300, {4, 5}}}, 5, 0x301, false},
        GoodLoadCase{"beyond_image_dropped",
                 intelRecord(4, 0, {0x00, 0x1F}) + intelRecord(0, 0xFFFD, countingBytes(8)), 0,
                 {{0x1FFFFD, {0, 1, 2}}}, 3, 0x1FFFFF, true}),
    [](const testing::TestParamInfo<GoodLoadCase>& info) { return std::string(info.param.name); });

// A file the reader must reject. The name ends up in the test name, so it has to be unique and
// made of letters, digits and underscores.
struct BadCase {
    const char* name;
    std::string file;
};
// clang-format on

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Unlike the good cases, these need no expected image: the outcome is the same for each of them.
class IntelBadFile : public testing::TestWithParam<BadCase> {};

// Checksums count for types that are otherwise passed over, too: 00 00 00 03 needs FD, so a 00
// there is an error. The short segment and linear records have correct checksums and fail for
// having fewer than two data bytes.
TEST_P(IntelBadFile, EndsTheRunWithTheFormatError) {
    const BadCase& c = GetParam();
    SCOPED_TRACE(c.file);
    LoadHarness run(loadSetup(FileIntel, 0, Rom2764, Split1x1));
    // A status instead of nullopt means that the loader left through the exit path. A reader that
    // merely stopped early would return normally and fail here.
    EXPECT_EQ(run.load(c.file), std::optional<int>(ExitFailure));
    EXPECT_EQ(run.pc.consoleOutput(), formatErrorOutput(IntelError));
    // Only one page: nothing was written back, so the cache file is untouched.
    EXPECT_EQ(run.cacheFile(), expectedImage(run.imageSize(), {}));
    // Both the input file and the cache file must be closed once the run has ended.
    EXPECT_EQ(run.pc.openHandles(), 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Records, IntelBadFile,
    testing::Values(BadCase{"cut_off_last_record", intelRecord(0, 0, {1, 2}) + ":0300000011"},
                    BadCase{"ends_after_mark", intelRecord(0, 0, {1}) + ":"},
                    BadCase{"ends_before_checksum", ":0100000001"},
                    BadCase{"ends_inside_checksum", ":01000000010"},
                    BadCase{"blank_between_digits", ":01 00000001FE\r\n"},
                    BadCase{"blank_inside_a_pair", ":0100000 001FE\r\n"},
                    BadCase{"second_mark_inside_record", ":010000:00001FE\r\n"},
                    BadCase{"line_end_inside_record", ":01000000\r\n01FE\r\n"},
                    BadCase{"not_a_hex_digit", ":0100000G01FE\r\n"},
                    BadCase{"wrong_checksum", ":0100000001FF\r\n"},
                    BadCase{"wrong_checksum_on_end_record", ":00000001FE\r\n"},
                    BadCase{"wrong_checksum_on_skipped_type", ":0000000300\r\n"},
                    BadCase{"segment_record_with_one_byte", intelRecord(2, 0, {0x10})},
                    BadCase{"segment_record_without_data", intelRecord(2, 0, {})},
                    BadCase{"linear_record_with_one_byte", intelRecord(4, 0, {0x00})},
                    BadCase{"linear_record_without_data", intelRecord(4, 0, {})}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(IntelHexReader, ShortAddressRecordDoesNotReuseAnEarlierRecordsBytes) {
    // The record buffer still holds 10 00 from the data record; the short
    // segment record must not take its segment from them.
    LoadHarness run(loadSetup(FileIntel, 0, Rom27040, Split4x1));
    // Filling up the lone 20 with the 00 left from the earlier record would give segment 2000 and
    // put 55 at 0x20000. The load would then succeed instead of failing.
    EXPECT_EQ(run.load(intelRecord(0, 0, {0x10, 0x00}) + intelRecord(2, 0, {0x20}) + intelRecord(0, 0, {0x55})),
              std::optional<int>(ExitFailure));
    EXPECT_EQ(run.pc.consoleOutput(), formatErrorOutput(IntelError));
}
// clang-format on

TEST(IntelHexReader, FormatErrorKeepsOnlyPagesAlreadyWrittenBack) {
    // Five pages touched in the middle: the fifth evicts the fourth from
    // slot 3, so only that page reaches the cache file before the error.
    LoadHarness run(loadSetup(FileIntel, 0, Rom27040, Split1x1));
    std::string file;
    // One byte goes into each 8 KB page, at 0x100, 0x2100, 0x4100, 0x6100 and 0x8100. Its value is
    // the page number plus one, so the file shows which page was written.
    for (uint16_t page = 0; page < 5; ++page)
        file += intelRecord(0, uint16_t(page * 0x2000 + 0x100), {uint8_t(page + 1)});
    file += ":0100000001FF\r\n";  // bad checksum
    EXPECT_EQ(run.load(file), std::optional<int>(ExitFailure));
    EXPECT_EQ(run.pc.consoleOutput(), formatErrorOutput(IntelError));
    // Page 3 holds the byte 4 at 0x6100. The bytes 1, 2, 3 and 5 were still in memory when the run
    // ended, so their places keep FF.
    auto expected = expectedImage(run.imageSize(), {{0x6100, {4}}});
    auto actual = run.cacheFile();
    EXPECT_TRUE(actual == expected) << firstDifference(actual, expected);
}

TEST(IntelHexReader, EndRecordClosesTheFileWithoutReadingFurther) {
    // Far more text follows the end record than one buffer holds: one DOS
    // read of the input file is all there is.
    LoadHarness run(loadSetup(FileIntel));
    // The end record takes 13 characters, so reading all 30013 would need four buffers of 8192
    // bytes.
    std::string file = endRecord() + std::string(30000, 'x');
    EXPECT_EQ(run.load(file), std::nullopt);
    EXPECT_FALSE(run.program.files().fileOpen());
    // The count covers cache file reads as well, so this also shows that no page was loaded:
    // without data records, none is needed.
    EXPECT_EQ(run.pc.dosCounts().read, 1u);
    // After a normal end the cache file stays open, whereas a format error leaves no handle open.
    EXPECT_EQ(run.pc.openHandles(), 1u);  // the cache file only
}

}  // namespace
}  // namespace quil::test
