/*
 * Supplies the download tests with a build's bytes, the matching emulator settings, Intel Hex
 * input and the expected number of delays. The sizes and delay counts are computed here from the
 * setup and the build's 27010 row, so a test can hold them against what the binary did.
 */
#include "quil_exe.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "formats/load_harness.h"

namespace quil::dos_cpu {

std::vector<uint8_t> quilExe(const QuilExeBuild& build) {
    std::ifstream file(std::string(QUIL_DOS_EXE_DIR) + "/" + build.file, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string buildCaseName(const QuilExeBuild& build, const std::string& caseName) {
    const std::string file = build.file;
    return file.substr(0, file.find('.')) + "_" + caseName;
}

sim::EmulatorConfig unitsFor(const SetupRecord& setup, const QuilExeBuild& build) {
    return {setup.romType, setup.setSplit, setup.fastDelays == DelaysOn, build.pulses27010, build.passes27010};
}

uint32_t chipBytes(uint8_t romType) {
    // Indexed by ROM type, which must be 0 to 6, largest chip first.
    static const uint32_t Kilobytes[] = {512, 256, 128, 64, 32, 16, 8};
    return Kilobytes[romType] * 1024;
}

uint8_t unitCount(uint8_t setSplit) {
    static const uint8_t Units[] = {1, 2, 4, 2, 4, 4};
    return Units[setSplit];
}

std::vector<uint8_t> intelHex(const std::vector<uint8_t>& image, size_t perRecord) {
    std::string text;
    for (size_t at = 0; at < image.size(); at += perRecord) {
        // The record carries the segment, high byte first: at 10000h it is 10 00. For images above
        // 64 KB, perRecord must divide 10000h, or `at` steps over the boundary.
        if (at % 0x10000 == 0) text += test::intelRecord(2, 0, {uint8_t(at >> 12), uint8_t(at >> 4)});
        const auto from = image.begin() + long(at);
        const size_t count = std::min(perRecord, image.size() - at);
        text += test::intelRecord(0, uint16_t(at), std::vector<uint8_t>(from, from + long(count)));
    }
    text += test::intelRecord(1, 0, {});
    return {text.begin(), text.end()};
}

uint64_t expectedDelays(const SetupRecord& setup, const QuilExeBuild& build) {
    const uint8_t rom = setup.romType;
    // `rom <= Rom27020` relies on the types being numbered from the largest down.
    const uint64_t leadIn = rom == Rom27010 ? build.pulses27010 : rom <= Rom27020 ? 0 : rom == Rom27512 ? 14 : 15;
    const uint64_t passes = rom == Rom27010 ? build.passes27010 : rom == Rom27020 || rom == Rom2764 ? 2 : 1;
    const bool steps = rom == Rom27128 || rom == Rom2764;
    const uint64_t addresses = chipBytes(rom);
    const uint64_t blockTails = addresses / 32768;  // one more write than a normal tail
    const uint64_t dataBits = setup.fastDelays == DelaysOn ? 16u * unitCount(setup.setSplit) : 0;
    const uint64_t handshake = 16 + 16;
    const uint64_t perPass = addresses * (1 + dataBits + 5) + blockTails;
    // For a 2764 1x1 without FastDelays a pass is 8192 * 6 = 49152 delays, and the total is 32 + 1
    // + 30 + 65536 + 2 * 49152 + 1 = 163904.
    return handshake + 1 + 2 * leadIn + (steps ? 2 * 32768 : 0) + passes * perPass + 1;
}

}  // namespace quil::dos_cpu
