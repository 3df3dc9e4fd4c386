#pragma once
// The settings of one setup, the ten stored setups and the setup in force.
#include <stdint.h>
#include <stddef.h>

namespace quil {

// RomType codes.
inline constexpr uint8_t Rom27040 = 0;
inline constexpr uint8_t Rom27020 = 1;
inline constexpr uint8_t Rom27010 = 2;
inline constexpr uint8_t Rom27512 = 3;
inline constexpr uint8_t Rom27256 = 4;
inline constexpr uint8_t Rom27128 = 5;
inline constexpr uint8_t Rom2764 = 6;
inline constexpr uint8_t RomTypeCount = 7;

// SetSplit codes (sets x split).
inline constexpr uint8_t Split1x1 = 0;
inline constexpr uint8_t Split1x2 = 1;
inline constexpr uint8_t Split1x4 = 2;
inline constexpr uint8_t Split2x1 = 3;
inline constexpr uint8_t Split2x2 = 4;
inline constexpr uint8_t Split4x1 = 5;
inline constexpr uint8_t SetSplitCount = 6;

// FileType codes.
inline constexpr uint8_t FileIntel = 0;
inline constexpr uint8_t FileMotorola = 1;
inline constexpr uint8_t FileHex = 2;
inline constexpr uint8_t FileBinary = 3;
inline constexpr uint8_t FileTypeCount = 4;

// CacheMode codes.
inline constexpr uint8_t CacheUpdate = 0;
inline constexpr uint8_t CacheNewFF = 1;
inline constexpr uint8_t CacheNew00 = 2;
inline constexpr uint8_t CacheModeCount = 3;

// PortSetting codes.
inline constexpr uint8_t PortAuto = 0;
inline constexpr uint8_t PortLpt1 = 1;
inline constexpr uint8_t PortLpt2 = 2;
inline constexpr uint8_t PortLpt3 = 3;
inline constexpr uint8_t PortOff = 4;
inline constexpr uint8_t PortSettingCount = 5;

// FastDelays codes.
inline constexpr uint8_t DelaysOff = 0;
inline constexpr uint8_t DelaysOn = 1;
inline constexpr uint8_t FastDelaysCount = 2;

inline constexpr uint8_t StoredSetupCount = 10;

// Image addresses, load addresses and the Offset are 24-bit values kept in
// a 32-bit word; every sum and difference is taken modulo 2^24.
using ImageAddress = uint32_t;
inline constexpr uint32_t AddressMask = 0xFFFFFF;

// One setup: nine bytes, in file order, no gaps.
struct SetupRecord {
    uint8_t romType;
    uint8_t setSplit;
    uint8_t fileType;
    uint8_t offset[3];  // low byte first
    uint8_t cacheMode;
    uint8_t portSetting;
    uint8_t fastDelays;

    uint32_t offsetValue() const {
        return uint32_t(offset[0]) | (uint32_t(offset[1]) << 8) | (uint32_t(offset[2]) << 16);
    }
    void setOffset(uint32_t value) {
        offset[0] = uint8_t(value);
        offset[1] = uint8_t(value >> 8);
        offset[2] = uint8_t(value >> 16);
    }
};
static_assert(sizeof(SetupRecord) == 9, "a setup record is nine bytes");

// The 92-byte block that is the setup file QUIL.SET.
struct SetupBlock {
    SetupRecord storedSetups[StoredSetupCount];
    uint8_t monoFlag;      // bit 0: monochrome display wanted
    uint8_t currentSetup;  // 0 to 9

    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(this); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(this); }
};
inline constexpr size_t SetupFileSize = 92;
static_assert(sizeof(SetupBlock) == SetupFileSize, "the setup file is 92 bytes");

// The setup in force and the stored block it came from.
struct SetupState {
    SetupRecord liveSetup{};
    SetupBlock block{};

    // liveSetup := storedSetups[currentSetup]
    void selectStoredSetup() { liveSetup = block.storedSetups[block.currentSetup]; }
    // storedSetups[currentSetup] := liveSetup
    void storeLiveSetup() { block.storedSetups[block.currentSetup] = liveSetup; }
};

}  // namespace quil
