/*
 * Builds setup records in memory and copies their raw bytes out, so the results follow the
 * in-memory layout of the record and block types.
 */
#include "support/setup_files.h"

#include <cstring>

namespace quil::test {

const std::string Banner =
    "\r\n===== Corvane Quillon v1.9  [/h for help]\r\n"
    "===== (c) Corvane Ltd\r\n"
    "===== Tel. 01632 960114\r\n\r\n";

SetupRecord makeSetup(uint8_t romType, uint8_t setSplit, uint8_t fileType, uint32_t offset, uint8_t cacheMode,
                      uint8_t portSetting, uint8_t fastDelays) {
    // Zeroed first, so a byte not assigned below is 0 and equal arguments give equal bytes.
    SetupRecord setup{};
    setup.romType = romType;
    setup.setSplit = setSplit;
    setup.fileType = fileType;
    setup.setOffset(offset);
    setup.cacheMode = cacheMode;
    setup.portSetting = portSetting;
    setup.fastDelays = fastDelays;
    return setup;
}

std::vector<uint8_t> recordBytes(const SetupRecord& setup) {
    std::vector<uint8_t> bytes(sizeof(SetupRecord));
    std::memcpy(bytes.data(), &setup, sizeof(SetupRecord));
    return bytes;
}

std::vector<uint8_t> setupFileWith(const SetupRecord& setup, uint8_t number, uint8_t monoFlag) {
    SetupBlock block{};
    // `number` indexes the ten setups directly and must be 0 to 9; the others stay zero from the
    // initialiser.
    block.storedSetups[number] = setup;
    block.monoFlag = monoFlag;
    block.currentSetup = number;
    return std::vector<uint8_t>(block.bytes(), block.bytes() + SetupFileSize);
}

}  // namespace quil::test
