#pragma once
// Building setup files and images for whole-program tests.
#include <cstdint>
#include <string>
#include <vector>

#include "base/setup_record.h"

namespace quil::test {

// A setup record from its fields (Offset as a 24-bit value).
SetupRecord makeSetup(uint8_t romType, uint8_t setSplit, uint8_t fileType, uint32_t offset = 0,
                      uint8_t cacheMode = CacheUpdate, uint8_t portSetting = PortOff, uint8_t fastDelays = DelaysOff);

// A 92-byte QUIL.SET holding `setup` under `number` (the other nine at
// zero), the mono flag and `number` as the current setup.
std::vector<uint8_t> setupFileWith(const SetupRecord& setup, uint8_t number = 0, uint8_t monoFlag = 0);

// The bytes of a setup record, as the file holds them.
std::vector<uint8_t> recordBytes(const SetupRecord& setup);

// The banner every run prints first.
extern const std::string Banner;

}  // namespace quil::test
