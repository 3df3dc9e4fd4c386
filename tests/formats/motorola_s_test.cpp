/*
 * Builds Motorola S record text, runs it through the whole load path and checks what reached the
 * image and how the run ended. Good files carry their expected image and statistics in a
 * GoodLoadCase, which expectGoodLoad checks. A file with an end record must stop being read there
 * and still succeed, while a malformed file must end the run with the format error, leaving no
 * stored byte in the cache file and no open handle. Well-formed records come mostly from
 * motorolaRecord, so the ones spelled out by hand are chiefly those with a wrong or minimal count,
 * a bad checksum or broken text.
 */
#include <gtest/gtest.h>

#include "formats/load_harness.h"

namespace quil::test {
namespace {

// Just the message text; formatErrorOutput turns it into the complete console output expected of a
// failed run.
constexpr char MotorolaError[] = "Incorrect Motorola S format";

// The third argument is the number of address bytes, which goes with the type digit: 2 for S1, 3
// for S2 and 4 for S3.
std::string s1(uint16_t address, const std::vector<uint8_t>& data) { return motorolaRecord(1, address, 2, data); }
std::string s2(uint32_t address, const std::vector<uint8_t>& data) { return motorolaRecord(2, address, 3, data); }
std::string s3(uint32_t address, const std::vector<uint8_t>& data) { return motorolaRecord(3, address, 4, data); }
std::string s9() { return motorolaRecord(9, 0, 2, {}); }

class MotorolaGoodFile : public testing::TestWithParam<GoodLoadCase> {};

TEST_P(MotorolaGoodFile, StoresItsDataRecords) {
    // This setup gives a 2 MB image, so addresses up to 0x1FFFFF fit. A record address is cut to
    // 24 bits and the offset is then subtracted: 0x12345678 becomes 0x345678, and less 0x300000 it
    // is stored at 0x45678.
    expectGoodLoad(loadSetup(FileMotorola, GetParam().offset, Rom27040, Split4x1), GetParam());
}

// Placed at 0xFFF8, these bytes end at 0x10007, so a single record has data on both sides of the
// 64 KB line.
const std::vector<uint8_t> Sixteen = countingBytes(16, 0x30);

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Records, MotorolaGoodFile,
    testing::Values(
        GoodLoadCase{"s1", motorolaRecord(0, 0, 2, {'h', 'd', 'r'}) + s1(0x1234, {1, 2, 3}) + s9(), 0,
                 {{0x1234, {1, 2, 3}}}, 3, 0x1236, false},
        GoodLoadCase{"s2", s2(0x123456, {0xAA, 0xBB}) + motorolaRecord(8, 0, 3, {}), 0, {{0x123456, {0xAA, 0xBB}}}, 2,
                 0x123457, false},
        GoodLoadCase{"s3_drops_top_byte", s3(0x12345678, {0x5C}) + motorolaRecord(7, 0, 4, {}), 0x300000,
                 {{0x45678, {0x5C}}}, 1, 0x45678, false},
        GoodLoadCase{"s3_top_byte_with_offset", s3(0xFF100000, {0x5C, 0x5D}), 0x100000, {{0, {0x5C, 0x5D}}}, 2, 1,
                 false},
        GoodLoadCase{"lower_case", lowerCase(s1(0xABCD, {0xEF, 0x01}) + s9()), 0, {{0xABCD, {0xEF, 0x01}}}, 2, 0xABCE,
                 false},
        GoodLoadCase{"no_record_mark", "no record here\r\n", 0, {}, 0, 0, false},
        GoodLoadCase{"empty", "", 0, {}, 0, 0, false},
        GoodLoadCase{"text_between_records", "; header\r\n" + s1(0x10, {1}) + "  # 1\r\n" + s1(0x20, {2}), 0,
                 {{0x10, {1}}, {0x20, {2}}}, 2, 0x20, false},
        GoodLoadCase{"s1_with_count_3_stores_nothing", "S1030000FC\r\n" + s9(), 0, {}, 0, 0, false},
        GoodLoadCase{"s3_with_count_5_stores_nothing", "S30500000000FA\r\n", 0, {}, 0, 0, false},
        GoodLoadCase{"passed_over_types",
                 motorolaRecord(0, 0, 2, {1}) + motorolaRecord(4, 0, 2, {2}) + motorolaRecord(5, 3, 2, {}) +
                     motorolaRecord(6, 3, 3, {}) + s1(0x40, {0x44}),
                 0, {{0x40, {0x44}}}, 1, 0x40, false},
        GoodLoadCase{"nothing_after_end_record_is_read", s1(0x40, {7}) + s9() + "Start of garbage\r\n" + s1(0x50, {6}),
                 0, {{0x40, {7}}}, 1, 0x40, false},
        GoodLoadCase{"record_crossing_64k", s2(0xFFF8, Sixteen), 0, {{0xFFF8, Sixteen}}, 16, 0x10007, false},
        GoodLoadCase{"offset_subtracted", s1(0x8010, {0x42}), 0x8000, {{0x10, {0x42}}}, 1, 0x10, false},
        GoodLoadCase{"below_offset_dropped", s1(0x7FFF, {0x42, 0x43}), 0x8000, {{0, {0x43}}}, 1, 0, true},
        GoodLoadCase{"same_address_twice_counts_twice", s1(0x300, {1, 2}) + s1(0x300, {4, 5}) + s1(0x100, {3}), 0,
                 {{0x100, {3}}, {0x300, {4, 5}}}, 5, 0x301, false},
        GoodLoadCase{"beyond_image_dropped", s2(0x1FFFFD, countingBytes(8)), 0, {{0x1FFFFD, {0, 1, 2}}}, 3, 0x1FFFFF,
                 true},
        GoodLoadCase{"largest_record", s1(0x0, countingBytes(252)), 0, {{0, countingBytes(252)}}, 252, 251, false}),
    [](const testing::TestParamInfo<GoodLoadCase>& info) { return std::string(info.param.name); });

// Every type digit from 7 to F ends the file after its checksum test.
class MotorolaEndType : public testing::TestWithParam<int> {};

TEST_P(MotorolaEndType, EndsReading) {
    uint8_t type = uint8_t(GetParam());
    // If reading went on past the end record, S1zz would raise the format error. The end record
    // has two address bytes whatever its type, so the type digit alone must end the file.
    std::string file = s1(0x10, {1}) + motorolaRecord(type, 0, 2, {}) + "S1zz" + s1(0x20, {2});
    SCOPED_TRACE(file);
    LoadHarness run(loadSetup(FileMotorola));
    EXPECT_EQ(run.load(file), std::nullopt);
    EXPECT_EQ(run.cacheFile(), expectedImage(run.imageSize(), {{0x10, {1}}}));
    EXPECT_FALSE(run.program.files().fileOpen());
    // The load file is closed by now, so the one handle left is not its own. A run that ends in
    // the format error leaves none.
    EXPECT_EQ(run.pc.openHandles(), 1u);
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(Digits, MotorolaEndType, testing::Range(7, 16));

struct BadCase {
    const char* name;
    std::string file;
};

// GoogleTest finds this overload through the parameter's namespace and uses it to print the case
// by name, so it must stay beside BadCase.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// The checksum is the complement of the sum of the count, address and data bytes: for S104000001
// the sum is 05, so FA is right, and F9 would be right only if the type digit were added too. The
// count covers address, data and checksum, so S1 needs at least 3, S2 at least 4 and S3 at least
// 5. The cases with smaller counts have matching checksums, so the count alone must get them
// rejected.
class MotorolaBadFile : public testing::TestWithParam<BadCase> {};

TEST_P(MotorolaBadFile, EndsTheRunWithTheFormatError) {
    const BadCase& c = GetParam();
    SCOPED_TRACE(c.file);
    LoadHarness run(loadSetup(FileMotorola));
    EXPECT_EQ(run.load(c.file), std::optional<int>(ExitFailure));
    EXPECT_EQ(run.pc.consoleOutput(), formatErrorOutput(MotorolaError));
    // Some cases begin with a valid record that stores 1 at address 0. That byte must not reach
    // the cache file once a later record fails.
    EXPECT_EQ(run.cacheFile(), expectedImage(run.imageSize(), {}));
    EXPECT_EQ(run.pc.openHandles(), 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Records, MotorolaBadFile,
    testing::Values(BadCase{"start_comment", "* Start of program\r\n" + s1(0, {1})},
                    BadCase{"count_zero", "S100\r\n"},
                    BadCase{"cut_off_last_record", s1(0, {1}) + "S1050000"},
                    BadCase{"ends_after_mark", s1(0, {1}) + "s"},
                    BadCase{"ends_after_type", "S1"},
                    BadCase{"blank_after_type", "S1 04000001FA\r\n"},
                    BadCase{"blank_between_digits", "S10400 0001FA\r\n"},
                    BadCase{"line_end_inside_record", "S1040000\r\n01FA\r\n"},
                    BadCase{"second_mark_inside_record", "S10400S0001FA\r\n"},
                    BadCase{"type_digit_not_hex", "SX04000001FA\r\n"},
                    BadCase{"wrong_checksum", "S104000001FF\r\n"},
                    BadCase{"wrong_checksum_on_header", "S0030000FD\r\n"},
                    BadCase{"wrong_checksum_on_end_record", "S9030000FD\r\n"},
                    BadCase{"type_digit_in_checksum", "S104000001F9\r\n"},
                    BadCase{"s1_count_too_small_for_address", "S102FFFE\r\n" "S101FE\r\n"},
                    BadCase{"s1_count_2", "S1020000FD\r\n"},
                    BadCase{"s2_count_3", "S2030000FC\r\n"},
                    BadCase{"s3_count_4", "S30400000000FB\r\n"},
                    BadCase{"s3_count_1", "S301FE\r\n"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

}  // namespace
// clang-format on
}  // namespace quil::test
