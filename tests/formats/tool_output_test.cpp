// Files written by real toolchain converters (binutils objcopy, srecord's
// srec_cat, od, xxd) from a known pseudo-random binary, loaded and compared
// with that binary byte for byte. A test whose tool is not installed is
// skipped.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "formats/load_harness.h"

namespace quil::test {
namespace {

// One converter run and the setup that loads its output. The expected image is worked out from
// base and offset, not from the command text, so these fields must agree with the addresses the
// command asks for.
struct ToolCase {
    const char* name;
    const char* tool;
    std::string command;  // "{in}" and "{out}" stand for the file names
    // Selects the reader through the setup, and also the address formula in imageAddressOf.
    uint8_t fileType;
    size_t size;
    uint32_t base;    // load address of the binary's first byte (Intel and Motorola)
    uint32_t offset;  // the Offset of the setup
};

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

// Where the n-th byte of the binary belongs in the image.
uint32_t imageAddressOf(const ToolCase& c, uint32_t n) {
    // Hex text and raw bytes carry no addresses, so the offset is where the first byte goes. With
    // offset 0x1FFF00 and a 2 MB image, only the first 256 bytes fit.
    if (c.fileType == FileHex || c.fileType == FileBinary) return (c.offset + n) & AddressMask;
    // Records carry addresses, and the offset is taken away from them: base 0x20000 with offset
    // 0x10000 puts byte 0 at 0x10000. The unsigned subtraction may wrap, and the mask then brings
    // the result back into the 24-bit range.
    return (c.base + n - c.offset) & AddressMask;
}

// A linear congruential generator: the same seed gives the same bytes on each run, so a failure
// can be repeated.
std::vector<uint8_t> pseudoRandomBytes(size_t count, uint32_t seed) {
    std::vector<uint8_t> bytes(count);
    uint32_t state = seed;
    for (auto& b : bytes) {
        state = state * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat after short cycles.
        b = uint8_t(state >> 24);
    }
    return bytes;
}

bool toolInstalled(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Replaces each occurrence, searching again from the start every time, so value must not contain
// mark or the loop would not end.
std::string replaced(std::string text, const std::string& mark, const std::string& value) {
    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
    return text;
}

// Owns a temporary directory for the length of one test. The destructor removes it with its
// contents, also when the test returns early from a failed ASSERT. An empty path means that it
// could not be created, which the test must check before using it.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = testing::TempDir() + "quil_formats_XXXXXX";
        // mkdtemp overwrites the X characters in place, so it needs a writable copy ending in a
        // null byte.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) != nullptr) path_ = name.data();
    }
    ~ScratchDirectory() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened reads as empty, which then shows up as missing bytes in the image
// comparison.
std::vector<uint8_t> readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ToolOutput : public testing::TestWithParam<ToolCase> {};

TEST_P(ToolOutput, LoadsToTheSameBytes) {
    const ToolCase& c = GetParam();
    if (!toolInstalled(c.tool)) GTEST_SKIP() << c.tool << " is not installed";
    ScratchDirectory scratch;
    ASSERT_FALSE(scratch.path().empty());
    std::string in = scratch.path() + "/data.bin", out = scratch.path() + "/data.out";
    // The seed depends on size and base, so cases that differ in these get different data.
    auto data = pseudoRandomBytes(c.size, uint32_t(c.size) ^ c.base);
    writeFile(in, data);
    std::string command = replaced(replaced(c.command, "{in}", in), "{out}", out);
    SCOPED_TRACE(command);
    // A converter that fails stops the test here, so its missing or partial output is not blamed
    // on the reader.
    ASSERT_EQ(std::system(command.c_str()), 0);

    LoadHarness run(loadSetup(c.fileType, c.offset, Rom27040, Split4x1));
    EXPECT_EQ(run.load(readFile(out)), std::nullopt);
    EXPECT_EQ(run.pc.consoleOutput(), "");

    // Places that no byte is loaded into must read 0xFF.
    std::vector<uint8_t> expected(run.imageSize(), 0xFF);
    uint32_t stored = 0, highest = 0;
    bool dropped = false;
    for (size_t i = 0; i < data.size(); ++i) {
        uint32_t address = imageAddressOf(c, uint32_t(i));
        // A byte beyond the image is left out of the count and the highest address and only sets
        // the flag. In the case based at 0x1F0000, 65536 of the 100000 bytes fit and 34464 are
        // dropped.
        if (address >= run.imageSize()) {
            dropped = true;
            continue;
        }
        expected[address] = data[i];
        ++stored;
        if (address > highest) highest = address;
    }
    auto actual = run.cacheFile();
    // The message names the first difference rather than showing two images of 2 MB each.
    EXPECT_TRUE(actual == expected) << firstDifference(actual, expected);
    EXPECT_EQ(run.statistics().bytesStored, stored);
    EXPECT_EQ(run.statistics().highestAddress, highest);
    EXPECT_EQ(run.statistics().outOfRange, dropped);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Converters, ToolOutput,
    testing::Values(
        // Above 1 MB objcopy moves from segment (02) to linear (04) records.
        ToolCase{"objcopy_ihex_segment_and_linear", "objcopy", "objcopy -I binary -O ihex {in} {out}", FileIntel,
                 1600000, 0, 0},
        ToolCase{"objcopy_ihex_linear_with_offset", "objcopy",
                 "objcopy -I binary -O ihex --change-addresses 0x180000 {in} {out}", FileIntel, 300000, 0x180000,
                 0x180000},
        ToolCase{"objcopy_ihex_running_past_the_image", "objcopy",
                 "objcopy -I binary -O ihex --change-addresses 0x1F0000 {in} {out}", FileIntel, 100000, 0x1F0000, 0},
        ToolCase{"objcopy_srec_s1", "objcopy", "objcopy -I binary -O srec --change-addresses 0x1000 {in} {out}",
                 FileMotorola, 40000, 0x1000, 0x1000},
        ToolCase{"objcopy_srec_s2", "objcopy", "objcopy -I binary -O srec {in} {out}", FileMotorola, 1600000, 0, 0},
        ToolCase{"objcopy_srec_s3_top_byte_dropped", "objcopy",
                 "objcopy -I binary -O srec --srec-forceS3 --change-addresses 0x12340000 {in} {out}", FileMotorola,
                 300000, 0x340000, 0x340000},
        ToolCase{"srec_cat_intel", "srec_cat", "srec_cat {in} -binary -o {out} -intel", FileIntel, 1600000, 0, 0},
        ToolCase{"srec_cat_intel_longest_records", "srec_cat",
                 "srec_cat {in} -binary -offset 0x20000 -o {out} -intel -obs=255", FileIntel, 300000, 0x20000,
                 0x10000},
        ToolCase{"srec_cat_intel_start_address_record", "srec_cat",
                 "srec_cat {in} -binary -execution-start-address=0x1234 -o {out} -intel", FileIntel, 70000, 0, 0},
        ToolCase{"srec_cat_s3_longest_records", "srec_cat",
                 "srec_cat {in} -binary -offset 0x1000000 -o {out} -motorola -address-length=4 -obs=250",
                 FileMotorola, 300000, 0, 0},
        ToolCase{"srec_cat_s19_with_count_record", "srec_cat",
                 "srec_cat {in} -binary -execution-start-address=0x1234 -o {out} -motorola", FileMotorola, 50000, 0,
                 0},
        ToolCase{"od_hex_text", "od", "od -An -tx1 -v {in} > {out}", FileHex, 300000, 0, 0x100},
        ToolCase{"xxd_plain_hex_text", "xxd", "xxd -p {in} > {out}", FileHex, 300000, 0, 0x1FFF00}),
    [](const testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

}  // namespace
// clang-format on
}  // namespace quil::test
