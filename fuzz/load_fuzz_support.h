#pragma once
// Shared by the reader fuzz targets: a load on the simulated PC with a setup
// taken from the first four input bytes, and a plain reference model of what
// the load must leave behind, written independently of the readers. Seed
// inputs (setup bytes first) are in fuzz/corpus/<target>/.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "tests/support/program_parts.h"
#include "sim/sim_pc.h"

namespace quil::fuzz {

// What a load leaves: the image (FF where nothing was stored), the
// statistics, and whether it ended with a format error.
struct LoadOutcome {
    std::vector<uint8_t> image;
    uint32_t bytesStored = 0;
    uint32_t highestAddress = 0;
    bool outOfRange = false;
    bool formatError = false;
};

// The setup: small images only (2764, 27128 or 27256 in any arrangement, at
// most 128 KB), so that each run is quick; any Offset.
struct FuzzSetup {
    uint8_t romType;
    uint8_t setSplit;
    uint32_t offset;
};
inline constexpr size_t SetupBytes = 4;

inline FuzzSetup setupFrom(const uint8_t* data) {
    return FuzzSetup{uint8_t(Rom27256 + data[0] % 3), uint8_t((data[0] >> 2) % 6),
                     uint32_t(data[1]) | (uint32_t(data[2]) << 8) | (uint32_t(data[3]) << 16)};
}

// Runs the load of `input` with the program's reader; checks the invariants
// that hold for every input and returns what the load left.
inline LoadOutcome runLoad(const FuzzSetup& fuzzSetup, uint8_t fileType, const std::vector<uint8_t>& input,
                           const std::string& formatMessage) {
    sim::SimPc pc;
    ProgramParts program(pc);
    SetupRecord& setup = program.setups().liveSetup;
    setup = SetupRecord{};
    setup.romType = fuzzSetup.romType;
    setup.setSplit = fuzzSetup.setSplit;
    setup.fileType = fileType;
    setup.setOffset(fuzzSetup.offset);
    setup.cacheMode = CacheNewFF;
    setup.portSetting = PortOff;
    program.geometry().computeGeometry();
    const uint32_t imageSize = program.geometry().imageSize();
    pc.putFile("INPUT.DAT", input);

    LoadOutcome outcome;
    try {
        program.cache().createCacheFile();
        if (program.files().openFile("INPUT.DAT") != OpenResult::Opened) fail("input file not opened");
    } catch (const sim::Terminated&) {
        fail("setting up the load ended the run");
    }
    pc.clearConsole();
    try {
        program.loader().loadInputFile();
    } catch (const sim::Terminated& end) {
        outcome.formatError = true;
        if (end.status != ExitFailure) fail("a failed load must exit with status 1");
        if (formatMessage.empty()) fail("this reader has no format error");
        if (pc.consoleOutput() != "\r\nERROR!!!  \x07" + formatMessage + "\r\n\r\n") fail("wrong error output");
        if (pc.openHandles() != 0) fail("handles left open after the exit path");
    }
    if (!outcome.formatError) {
        if (program.files().fileOpen()) fail("the input file is still open after the load");
        if (pc.openHandles() != 1) fail("only the cache file may be open after the load");
        if (!pc.consoleOutput().empty()) fail("a load that succeeds prints nothing");
        program.pages().flushPages();
    }
    outcome.image = pc.file("QUIL.BIN");
    if (outcome.image.size() != imageSize) fail("the cache file changed its length");
    const LoadStatistics& statistics = program.loader().statistics();
    outcome.bytesStored = statistics.bytesStored;
    outcome.highestAddress = statistics.highestAddress;
    outcome.outOfRange = statistics.outOfRange;
    if (outcome.highestAddress >= imageSize) fail("highestAddress beyond the image");
    if (outcome.bytesStored > AddressMask) fail("bytesStored beyond 24 bits");
    return outcome;
}

// --- the reference model ---

class ReferenceImage {
public:
    ReferenceImage(uint32_t imageSize, uint32_t offset) : offset_(offset) { outcome_.image.assign(imageSize, 0xFF); }
    // Stores at an image address; returns the next one.
    uint32_t store(uint32_t address, uint8_t value) {
        address &= AddressMask;
        if (address >= outcome_.image.size()) {
            outcome_.outOfRange = true;
        } else {
            outcome_.image[address] = value;
            outcome_.bytesStored = (outcome_.bytesStored + 1) & AddressMask;
            if (address > outcome_.highestAddress) outcome_.highestAddress = address;
        }
        return (address + 1) & AddressMask;
    }
    // Stores bytes of a record whose first byte has the load address.
    void storeAtLoadAddress(uint32_t loadAddress, const std::vector<uint8_t>& bytes) {
        uint32_t address = loadAddress - offset_;
        for (uint8_t b : bytes) address = store(address, b);
    }
    uint32_t offset() const { return offset_; }
    LoadOutcome& outcome() { return outcome_; }

private:
    uint32_t offset_;
    LoadOutcome outcome_;
};

inline int hexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads hex pairs from a position, for the record readers (which end the run
// at the first bad pair, so how much a bad pair consumes does not matter).
class PairReader {
public:
    PairReader(const std::vector<uint8_t>& text, size_t position) : text_(text), position_(position) {}
    bool digit(int& value) {
        if (position_ >= text_.size()) return false;
        value = hexValue(text_[position_++]);
        return value >= 0;
    }
    bool pair(uint8_t& value) {
        int high, low;
        if (!digit(high) || !digit(low)) return false;
        value = uint8_t(high * 16 + low);
        return true;
    }
    size_t position() const { return position_; }

private:
    const std::vector<uint8_t>& text_;
    size_t position_;
};

inline void compareOutcomes(const LoadOutcome& actual, const LoadOutcome& expected) {
    if (actual.formatError != expected.formatError) fail("format error differs from the reference");
    if (actual.bytesStored != expected.bytesStored) fail("bytesStored differs from the reference");
    if (actual.highestAddress != expected.highestAddress) fail("highestAddress differs from the reference");
    if (actual.outOfRange != expected.outOfRange) fail("outOfRange differs from the reference");
    // After a format error only evicted pages reach the cache file, so the
    // image is compared only for loads that ended normally.
    if (!actual.formatError && actual.image != expected.image) fail("image differs from the reference");
}

}  // namespace quil::fuzz
