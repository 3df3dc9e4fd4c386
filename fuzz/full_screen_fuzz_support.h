#pragma once
// Shared by the setup-menu and editor fuzz targets: a screen of any size the
// Linux host reports, video memory filled with a pattern beforehand, keys
// from the fuzzer's bytes, and the checks on the screen afterwards.
#include "fuzz/sim_run_fuzz_support.h"
#include "pc/bios_data.h"

namespace quil::fuzz {

inline uint16_t patternCell(uint16_t offset) { return uint16_t(0x1E00 | ((offset / 2) & 0xFF)); }

struct ScreenStart {
    uint8_t mode;
};

// The video mode (3, 7, or a 40-column mode the program switches away
// from), the screen size from a terminal of any size, and video memory
// filled with a pattern that a screen given back must show again.
inline ScreenStart fuzzedScreen(FuzzedDataProvider& in, sim::SimPc& pc) {
    static const uint8_t modes[] = {3, 3, 3, 7, 0, 1, 2};
    uint8_t mode = in.PickValueInArray(modes);
    pc.setVideoModeDirect(mode);
    uint16_t columns = in.ConsumeIntegralInRange<uint16_t>(1, 400);
    uint16_t rows = in.ConsumeIntegralInRange<uint16_t>(1, 300);
    pc::ScreenSize screen = pc::biosScreenSize(columns, rows);
    pc.setScreenColumns(screen.columns);
    pc.setLastRow(uint8_t(screen.rows - 1));
    for (uint16_t segment : {VideoSegmentColour, VideoSegmentMono}) {
        for (uint32_t offset = 0; offset < 32768; offset += 2)
            pc.setCell(segment, uint16_t(offset), patternCell(uint16_t(offset)));
    }
    return {mode};
}

// Keys: every byte is a key, a 0 byte makes the byte after it the scan code
// of an extended key.
inline void fuzzedKeys(FuzzedDataProvider& in, sim::SimPc& pc) {
    std::vector<uint8_t> bytes = in.ConsumeRemainingBytes<uint8_t>();
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 0 && i + 1 < bytes.size()) {
            pc.pushExtendedKey(bytes[++i]);
        } else {
            pc.pushKey(bytes[i]);
        }
    }
}

// After a run that ended normally the screen the program found is back,
// cell for cell, in the video memory it used (unless the program had to
// switch the mode, which clears it).
inline void checkScreenGivenBack(const sim::SimPc& pc, const ScreenStart& start, int status) {
    if (status != 0 || (start.mode != 3 && start.mode != 7 && start.mode != 2)) return;
    uint16_t segment = start.mode == 7 ? VideoSegmentMono : VideoSegmentColour;
    for (uint32_t offset = 0; offset < 32768; offset += 2) {
        check(pc.cell(segment, uint16_t(offset)) == patternCell(uint16_t(offset)),
              "video memory not given back as it was after the full screen");
    }
}

}  // namespace quil::fuzz
