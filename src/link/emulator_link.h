#pragma once
// The link to the emulator: the calibrated port delay, the search for the
// emulator on the parallel ports, and the download of the image.
#include <stdint.h>
#include "machine/machine.h"
#include "shell/setup_record.h"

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

private:
    Machine& machine_;
    PageBuffer& pages_;
    const ImageGeometry& geometry_;
    const SetupState& setups_;
    Console& console_;
    const RunFlags& flags_;
    uint16_t delayCount_ = 1;
    uint16_t emulatorPort_ = 0;
};

}  // namespace quil
