// The download: lead-in, step pulses, every pass over the per-chip
// addresses with the bytes of all chips in set x split order, and the final
// value that leaves every line high. The link is one-way: after the
// handshake nothing is read back.
#include "link/emulator_link.h"

#include "console/console.h"
#include "base/run_flags.h"
#include "store/geometry.h"
#include "store/page_buffer.h"

namespace quil {

namespace {

// Data register values (D3 D2 D1 D0 in the low nibble, D4 to D7 high).
constexpr uint8_t LinesStrobeHigh = 0xF4;  // D2 high
constexpr uint8_t LinesBlockClock = 0xF6;  // D2 and D1 high
constexpr uint8_t LinesAllLow = 0xF0;      // start of an address, low phases
constexpr uint8_t LinesClockHigh = 0xF2;   // D1 high
constexpr uint8_t LinesFinal = 0xFF;       // all lines high

constexpr uint8_t NormalTail[] = {0xF2, 0xF0, 0xF4, 0xF0, 0xF4};
constexpr uint8_t BlockTail[] = {0xF6, 0xF4, 0xF6, 0xF2, 0xF0, 0xF4};

// Which image bytes belong to per-chip address a: for each set s (in chip
// order) and each lane l of the split, split * a + l + s * split * chipSize.
//   1x1: a                 1x2: 2a, 2a+1           1x4: 4a .. 4a+3
//   2x1: a, R+a            2x2: 2a, 2a+1, 2R+2a, 2R+2a+1
//   4x1: a, R+a, 2R+a, 3R+a
struct SplitShape {
    uint8_t sets;
    uint8_t split;
};
constexpr SplitShape SplitShapes[SetSplitCount] = {
    {1, 1}, {1, 2}, {1, 4}, {2, 1}, {2, 2}, {4, 1},
};

}  // namespace

void EmulatorLink::writeWithDelay(uint8_t value) {
    machine_.portOut(emulatorPort_, value);
    portDelay();
}

void EmulatorLink::sendPulses(uint8_t first, uint8_t second, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
        writeWithDelay(first);
        writeWithDelay(second);
    }
}

void EmulatorLink::shiftOutByte(ImageAddress address) {
    uint8_t value = pages_.readImageByte(address);
    Machine& machine = machine_;
    const uint16_t port = emulatorPort_;
    if (delayDataBits_) {
        for (uint8_t i = 0; i < 8; ++i, value >>= 1) {
            const uint8_t bit = value & 1;
            machine.portOut(port, uint8_t(LinesClockHigh | bit));
            portDelay();
            machine.portOut(port, uint8_t(LinesAllLow | bit));
            portDelay();
        }
    } else {
        for (uint8_t i = 0; i < 8; ++i, value >>= 1) {
            const uint8_t bit = value & 1;
            machine.portOut(port, uint8_t(LinesClockHigh | bit));
            machine.portOut(port, uint8_t(LinesAllLow | bit));
        }
    }
}

void EmulatorLink::sendAddressBytes(ImageAddress address) {
    const SplitShape shape = SplitShapes[setups_.liveSetup.setSplit];
    const ImageAddress setStride = shape.split * geometry_.chipSize();
    ImageAddress first = shape.split * address;
    for (uint8_t set = 0; set < shape.sets; ++set, first += setStride) {
        for (uint8_t lane = 0; lane < shape.split; ++lane) {
            shiftOutByte(first + lane);
        }
    }
}

void EmulatorLink::sendAddressTail(ImageAddress next) {
    if (next % DownloadBlockSize == 0) {
        for (uint8_t value : BlockTail) writeWithDelay(value);
    } else {
        for (uint8_t value : NormalTail) writeWithDelay(value);
    }
}

// Three hex digits (bits 16-19, then 8-15) at the console cursor, which is
// then moved back so that the next print overwrites them.
void EmulatorLink::showProgress(ImageAddress address) {
    console_.printHexDigit(uint8_t((address >> 16) & 0x0F));
    console_.printHexByte(uint8_t((address >> 8) & 0xFF));
    console_.setColumn(uint8_t(console_.cursorColumn() - 3));
}

void EmulatorLink::sendPass() {
    const ImageAddress chipSize = geometry_.chipSize();
    const bool progress = flags_.editorActive;
    ImageAddress address = 0;
    do {
        if (progress && (address & 0xFF) == 0) showProgress(address);
        writeWithDelay(LinesAllLow);
        sendAddressBytes(address);
        ++address;
        sendAddressTail(address);
    } while (address != chipSize);
}

bool EmulatorLink::downloadImage() {
    calibrateDelay();
    if (!findEmulatorPort()) return false;
    const SetupRecord& setup = setups_.liveSetup;
    const DownloadRow row = DownloadTable[setup.romType];
    delayDataBits_ = setup.fastDelays != DelaysOff;
    writeWithDelay(LinesStrobeHigh);
    sendPulses(LinesBlockClock, LinesStrobeHigh, row.leadInPulses);
    if (hasStepPulses(setup.romType)) sendPulses(LinesAllLow, LinesStrobeHigh, DownloadStepPulses);
    for (uint8_t pass = 0; pass < row.passes; ++pass) sendPass();
    writeWithDelay(LinesFinal);
    return true;
}

}  // namespace quil
