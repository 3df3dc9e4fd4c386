/*
 * Translates the configured ROM type and set split into the sizes and counts that the checker and
 * the chain work with.
 */
#include "emulator_config.h"

namespace quil::sim {

EmulatedRom emulatedRom(const EmulatorConfig& config) {
    // With the default 27010 wiring, each row's last pass ends exactly at 512 KB: 2764 gives 480 +
    // 16 + 2 x 8.
    switch (config.romType) {
    case Rom27040: return {0x80000, 0, false, 1};
    case Rom27020: return {0x40000, 0, false, 2};
    case Rom27010: return {0x20000, config.pulses27010, false, config.passes27010};
    case Rom27512: return {0x10000, 14, false, 1};
    case Rom27256: return {0x8000, 15, false, 1};
    case Rom27128: return {0x4000, 15, true, 1};
    default: return {0x2000, 15, true, 2};  // 2764
    }
}

uint8_t chainLength(uint8_t setSplit) {
    static constexpr uint8_t Units[SetSplitCount] = {1, 2, 4, 2, 4, 4};
    return setSplit < SetSplitCount ? Units[setSplit] : 1;
}

}  // namespace quil::sim
