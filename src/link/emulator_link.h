#pragma once
// The link to the emulator: the calibrated port delay, the search for the
// emulator on the parallel ports, and the download of the image.
#include <stdint.h>
#include "machine/machine.h"
#include "base/setup_record.h"

namespace quil {

class Console;
class ImageGeometry;
class PageBuffer;
struct RunFlags;

// One row of the download table.
struct DownloadRow {
    uint8_t leadInPulses;
    uint8_t passes;
};
// Indexed by RomType; the 27010 row is fixed when the program is built.
extern const DownloadRow DownloadTable[RomTypeCount];

// The test byte of the detection handshake; it holds both 0 and 1 bits so
// that a line stuck at either level cannot echo it, and it differs from its
// own bit reversal (0x96), so a bit order mixed up on either side fails too.
inline constexpr uint8_t DetectPattern = 0x69;

// Per-chip addresses per block pulse of the download.
inline constexpr uint32_t DownloadBlockSize = 32768;
// Step pulses sent before the data of the ROM types that have them.
inline constexpr uint16_t DownloadStepPulses = 32768;
inline constexpr bool hasStepPulses(uint8_t romType) { return romType == Rom27128 || romType == Rom2764; }

class EmulatorLink {
public:
    EmulatorLink(Machine& machine, PageBuffer& pages, const ImageGeometry& geometry, const SetupState& setups,
                 Console& console, const RunFlags& flags);

    // Calibrates, finds the emulator and sends the whole image. False when
    // no emulator answered (nothing is then written after the search).
    bool downloadImage();

    void calibrateDelay();
    void portDelay() { machine_.countingLoop(delayCount_); }
    bool findEmulatorPort();

    uint16_t delayCount() const { return delayCount_; }
    uint16_t emulatorPort() const { return emulatorPort_; }

    // Sends one byte for every chip at per-chip address `address`, in the
    // order of the set x split arrangement (chip 0 first).
    void sendAddressBytes(ImageAddress address);
    // Reads the image byte at `address` and shifts it out on D0/D1, least
    // significant bit first.
    void shiftOutByte(ImageAddress address);

private:
    // Detection handshake.
    bool answersHandshake(uint16_t port);
    void sendDetectBit(uint16_t port, uint8_t bit);
    uint8_t receiveDetectBit(uint16_t port);
    // Download steps.
    void writeWithDelay(uint8_t value);
    void sendPulses(uint8_t first, uint8_t second, uint16_t count);
    void sendPass();
    void sendAddressTail(ImageAddress next);
    void showProgress(ImageAddress address);

    Machine& machine_;
    PageBuffer& pages_;
    const ImageGeometry& geometry_;
    const SetupState& setups_;
    Console& console_;
    const RunFlags& flags_;
    uint16_t delayCount_ = 1;
    uint16_t emulatorPort_ = 0;
    bool delayDataBits_ = false;  // FastDelays of the download in progress
};

}  // namespace quil
