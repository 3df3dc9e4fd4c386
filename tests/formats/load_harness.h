#pragma once
// A load on the simulated PC: a fresh Program with the given setup, a cache
// file created afresh (filled with FF), the input file opened and
// loadInputFile run. After a normal return the pages are flushed, so the
// cache file then equals the image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/program_rig.h"
#include "support/run_program.h"

namespace quil::test {

inline constexpr char InputName[] = "INPUT.DAT";
inline constexpr char CacheName[] = "QUIL.BIN";

inline SetupRecord loadSetup(uint8_t fileType, uint32_t offset = 0, uint8_t romType = Rom2764,
                             uint8_t setSplit = Split1x1) {
    SetupRecord setup{};
    setup.romType = romType;
    setup.setSplit = setSplit;
    setup.fileType = fileType;
    setup.setOffset(offset);
    setup.cacheMode = CacheNewFF;
    setup.portSetting = PortOff;
    return setup;
}

class LoadHarness : public ProgramRig {
public:
    explicit LoadHarness(const SetupRecord& setup) { useLiveSetup(setup); }

    // Puts the input file, creates the cache file and opens the input file.
    void prepare(const std::vector<uint8_t>& input) {
        pc.putFile(InputName, input);
        auto created = catchExit([&] { program.cache().createCacheFile(); });
        EXPECT_FALSE(created.has_value()) << "the cache file could not be created";
        EXPECT_EQ(program.files().openFile(InputName), OpenResult::Opened);
        pc.clearConsole();
        pc.resetDosCounts();
    }
    void prepare(const std::string& input) { prepare(std::vector<uint8_t>(input.begin(), input.end())); }

    // Runs the load; returns the exit status when the load ended the run.
    std::optional<int> load(const std::vector<uint8_t>& input) {
        prepare(input);
        auto status = catchExit([&] { program.loader().loadInputFile(); });
        if (!status) program.pages().flushPages();
        return status;
    }
    std::optional<int> load(const std::string& input) { return load(std::vector<uint8_t>(input.begin(), input.end())); }

    std::vector<uint8_t> cacheFile() const { return pc.file(CacheName); }
    const LoadStatistics& statistics() const { return program.loader().statistics(); }
};

// A block of bytes expected at an image address.
struct ImageBlock {
    uint32_t address;
    std::vector<uint8_t> bytes;
};

// The image of `size` bytes of FF with the blocks written over it.
inline std::vector<uint8_t> expectedImage(uint32_t size, const std::vector<ImageBlock>& blocks) {
    std::vector<uint8_t> image(size, 0xFF);
    for (const auto& block : blocks) {
        for (size_t i = 0; i < block.bytes.size(); ++i) image.at(block.address + i) = block.bytes[i];
    }
    return image;
}

// The first address at which two images differ, for readable failures.
inline std::string firstDifference(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected) {
    if (actual.size() != expected.size()) {
        return "sizes differ: " + std::to_string(actual.size()) + " vs " + std::to_string(expected.size());
    }
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            char text[80];
            snprintf(text, sizeof text, "first difference at %06zX: %02X, expected %02X", i, actual[i], expected[i]);
            return text;
        }
    }
    return "equal";
}

// A file that loads without error: what must then stand in the image and
// the statistics, with nothing printed and the input file closed.
struct GoodLoadCase {
    const char* name;
    std::string file;
    uint32_t offset;
    std::vector<ImageBlock> blocks;
    uint32_t bytesStored;
    uint32_t highestAddress;
    bool outOfRange;
};

inline void PrintTo(const GoodLoadCase& c, std::ostream* os) { *os << c.name; }

inline void expectGoodLoad(const SetupRecord& setup, const GoodLoadCase& c) {
    SCOPED_TRACE(c.file);
    LoadHarness run(setup);
    EXPECT_EQ(run.load(c.file), std::nullopt);
    auto expected = expectedImage(run.imageSize(), c.blocks);
    auto actual = run.cacheFile();
    EXPECT_TRUE(actual == expected) << firstDifference(actual, expected);
    EXPECT_EQ(run.statistics().bytesStored, c.bytesStored);
    EXPECT_EQ(run.statistics().highestAddress, c.highestAddress);
    EXPECT_EQ(run.statistics().outOfRange, c.outOfRange);
    EXPECT_FALSE(run.program.files().fileOpen());
    EXPECT_EQ(run.pc.consoleOutput(), "");
}

inline std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

inline std::vector<uint8_t> bytesOf(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int v : values) bytes.push_back(uint8_t(v));
    return bytes;
}

inline std::vector<uint8_t> countingBytes(size_t count, uint8_t first = 0) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(first + i);
    return bytes;
}

// The console output of a format error: the error printer's leading new
// line, "ERROR!!!  ", the beep, the message, and the exit path's CR LF.
inline std::string formatErrorOutput(const std::string& message) { return "\r\nERROR!!!  \x07" + message + "\r\n\r\n"; }

// Records with correct checksums.
inline std::string hexPairs(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

inline std::string intelRecord(uint8_t type, uint16_t address, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes = {uint8_t(data.size()), uint8_t(address >> 8), uint8_t(address), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint8_t sum = 0;
    for (uint8_t b : bytes) sum = uint8_t(sum + b);
    bytes.push_back(uint8_t(-sum));
    return ":" + hexPairs(bytes) + "\r\n";
}

// An S record of the type digit with an address of `addressLength` bytes.
inline std::string motorolaRecord(uint8_t type, uint32_t address, uint8_t addressLength,
                                  const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes = {uint8_t(addressLength + data.size() + 1)};
    for (int i = addressLength - 1; i >= 0; --i) bytes.push_back(uint8_t(address >> (8 * i)));
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint8_t sum = 0;
    for (uint8_t b : bytes) sum = uint8_t(sum + b);
    bytes.push_back(uint8_t(~sum));
    static const char digits[] = "0123456789ABCDEF";
    return std::string("S") + digits[type & 15] + hexPairs(bytes) + "\r\n";
}

}  // namespace quil::test
