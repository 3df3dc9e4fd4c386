// Finding the emulator: each candidate parallel port from the BIOS table is
// sent DetectPattern and must echo it back on BUSY, as the emulator's
// eight-stage shift register does.
#include "link/emulator_link.h"

namespace quil {

namespace {

// Offset of the LPT1 word in the BIOS data area; LPT2 to LPT4 follow.
constexpr uint16_t LptTableOffset = 0x0008;
constexpr uint8_t LptTableWords = 4;

// Handshake values: D2 to D7 high, D1 the clock, D0 the bit.
constexpr uint8_t ClockHigh = 0xFE;
constexpr uint8_t ClockLow = 0xFC;
// Status bit 7 shows BUSY inverted.
constexpr uint8_t StatusNotBusy = 0x80;

}  // namespace

void EmulatorLink::sendDetectBit(uint16_t port, uint8_t bit) {
    machine_.portOut(port, uint8_t(ClockHigh + bit));
    portDelay();
    machine_.portOut(port, uint8_t(ClockLow + bit));
    portDelay();
}

uint8_t EmulatorLink::receiveDetectBit(uint16_t port) {
    const uint8_t bit = (machine_.portIn(uint16_t(port + 1)) & StatusNotBusy) ? 0 : 1;
    sendDetectBit(port, 0);
    return bit;
}

bool EmulatorLink::answersHandshake(uint16_t port) {
    for (int8_t i = 7; i >= 0; --i) {
        sendDetectBit(port, uint8_t((DetectPattern >> i) & 1));
    }
    uint8_t received = 0;
    for (uint8_t i = 0; i < 8; ++i) {
        received = uint8_t((received << 1) | receiveDetectBit(port));
    }
    return received == DetectPattern;
}

bool EmulatorLink::findEmulatorPort() {
    const uint8_t setting = setups_.liveSetup.portSetting;
    const bool onePort = setting >= PortLpt1 && setting <= PortLpt3;
    const uint8_t first = onePort ? uint8_t(setting - PortLpt1) : 0;
    const uint8_t count = onePort ? 1 : LptTableWords;
    for (uint8_t index = first; index < first + count; ++index) {
        const uint16_t base = machine_.biosDataWord(uint16_t(LptTableOffset + 2 * index));
        if (base != 0 && answersHandshake(base)) {
            emulatorPort_ = base;
            return true;
        }
    }
    return false;
}

}  // namespace quil
