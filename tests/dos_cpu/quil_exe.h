#pragma once
// The builds of QUIL.EXE, which differ in the 27010 row of their download
// table alone, and what a whole run of one on the CPU host needs.
#include <cstdint>
#include <string>
#include <vector>

#include "cpu_pc.h"
#include "base/setup_record.h"
#include "sim/emulator_config.h"

namespace quil::dos_cpu {

struct QuilExeBuild {
    const char* file;  // in build/dos
    uint8_t pulses27010;
    uint8_t passes27010;
};

inline constexpr QuilExeBuild QuilExeBuilds[] = {
    {"QUIL.EXE", 12, 1}, {"QUIL8.EXE", 8, 1}, {"QUIL4.EXE", 4, 1}, {"QUIL0.EXE", 0, 1}, {"QUIL0X4.EXE", 0, 4},
};

// A test name for a build and a case of it: "QUIL8_2764_1x1".
std::string buildCaseName(const QuilExeBuild& build, const std::string& caseName);

// The bytes of a build's executable (empty when it is missing).
std::vector<uint8_t> quilExe(const QuilExeBuild& build);

// What the emulator units are set to for a setup downloaded by `build`.
sim::EmulatorConfig unitsFor(const SetupRecord& setup, const QuilExeBuild& build);

// The image size of a setup, worked out here from the ROM types' sizes.
uint32_t chipBytes(uint8_t romType);
uint8_t unitCount(uint8_t setSplit);

// Intel Hex of `image` from address 0: `perRecord` data bytes a record, a
// segment record (type 02) at each 64 KB, the end record.
std::vector<uint8_t> intelHex(const std::vector<uint8_t>& image, size_t perRecord);

// The port delays one download of `setup` must make, handshake included:
// one after every write but the data bits (and those too with FastDelays).
uint64_t expectedDelays(const SetupRecord& setup, const QuilExeBuild& build);

}  // namespace quil::dos_cpu
