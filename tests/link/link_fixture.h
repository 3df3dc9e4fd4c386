#pragma once
// A program on the simulated PC with its image in QUIL.BIN and the emulator
// model on a parallel port, for driving the link directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/emulator_model.h"
#include "support/program_rig.h"
#include "support/run_program.h"
#include "support/setup_files.h"

// The 27010 row this test program checks (the build's own row, or the one
// of a variant test program); the units are wired for it.
#ifndef QUIL_EXPECT_27010_PULSES
#error "QUIL_EXPECT_27010_PULSES and QUIL_EXPECT_27010_PASSES name the 27010 row under test"
#endif

namespace quil::test {

inline constexpr uint8_t Expected27010Pulses = QUIL_EXPECT_27010_PULSES;
inline constexpr uint8_t Expected27010Passes = QUIL_EXPECT_27010_PASSES;

inline constexpr uint16_t Lpt1 = 0x378;
inline constexpr uint16_t Lpt2 = 0x278;
inline constexpr uint16_t Lpt3 = 0x3BC;
inline constexpr uint16_t Lpt4 = 0x2BC;

inline const char* romName(uint8_t romType) {
    static const char* const names[RomTypeCount] = {"27040", "27020", "27010", "27512", "27256", "27128", "2764"};
    return names[romType];
}
inline const char* splitName(uint8_t setSplit) {
    static const char* const names[SetSplitCount] = {"1x1", "1x2", "1x4", "2x1", "2x2", "4x1"};
    return names[setSplit];
}

// Bytes that differ from address to address and from seed to seed.
inline std::vector<uint8_t> patternImage(size_t size, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed * 2654435761u + 12345u;
    for (auto& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = uint8_t(state >> 24);
    }
    return bytes;
}

// The image address whose byte chip `chip` holds at per-chip address `a`,
// for chip size R.
inline uint32_t imageAddressOf(uint8_t setSplit, uint8_t chip, uint32_t a, uint32_t R) {
    switch (setSplit) {
    case Split1x1: return a;
    case Split1x2: return 2 * a + chip;
    case Split1x4: return 4 * a + chip;
    case Split2x1: return chip * R + a;
    case Split2x2: return (chip / 2) * 2 * R + 2 * a + chip % 2;
    default: return chip * R + a;  // 4x1
    }
}

// One simulated PC with a program and the emulator model; tests that need
// several fresh ones in a loop make one of these each.
class LinkRig : public ProgramRig {
public:
    sim::EmulatorModel model;
    std::vector<uint8_t> image;

    void useSetup(uint8_t romType, uint8_t setSplit, uint8_t fastDelays = DelaysOff, uint8_t portSetting = PortAuto) {
        useLiveSetup(makeSetup(romType, setSplit, FileBinary, 0, CacheUpdate, portSetting, fastDelays));
    }
    // The emulator model set up like the live setup, on `base`.
    void attachModel(uint16_t base = Lpt1, uint8_t pulses27010 = Expected27010Pulses,
                     uint8_t passes27010 = Expected27010Passes) {
        const SetupRecord& setup = program.setups().liveSetup;
        model.configure({setup.romType, setup.setSplit, setup.fastDelays != 0, pulses27010, passes27010});
        pc.attachDevice(base, &model);
    }
    // A pattern image for the live setup; tests may change bytes of it
    // before openImage.
    void makeImage(uint32_t seed = 1) { image = patternImage(imageSize(), seed); }
    // The image into QUIL.BIN, opened for the page slots.
    void openImage() { openCacheHolding(image); }
    void loadImage(uint32_t seed = 1) {
        makeImage(seed);
        openImage();
    }
    bool download() {
        bool sent = false;
        EXPECT_FALSE(catchExit([&] { sent = program.link().downloadImage(); }));
        return sent;
    }
    // Every unit holds, for every pass, the bytes the set x split order
    // gives it.
    void expectUnitsHoldImage() {
        const uint8_t setSplit = program.setups().liveSetup.setSplit;
        const uint32_t R = program.geometry().chipSize();
        ASSERT_EQ(model.chipSize(), R);
        for (uint8_t chip = 0; chip < model.units(); ++chip) {
            for (uint8_t pass = 0; pass < model.passes(); ++pass) {
                uint32_t wrong = 0, first = 0;
                for (uint32_t a = 0; a < R; ++a) {
                    if (model.unitByte(chip, model.memoryAddress(pass, a)) !=
                        image[imageAddressOf(setSplit, chip, a, R)]) {
                        if (wrong++ == 0) first = a;
                    }
                }
                EXPECT_EQ(wrong, 0u) << "chip " << int(chip) << " pass " << int(pass) << ", first wrong address 0x"
                                     << std::hex << first;
            }
        }
    }
    // Sets up, loads a pattern image and downloads it into the model.
    bool downloadPattern(uint8_t romType, uint8_t setSplit, uint8_t fastDelays = DelaysOff, uint32_t seed = 1) {
        useSetup(romType, setSplit, fastDelays);
        attachModel();
        loadImage(seed);
        return download();
    }
};

class LinkTest : public ::testing::Test, public LinkRig {};

}  // namespace quil::test
