#pragma once
// The setup file QUIL.SET: exactly 92 bytes, the ten stored setups, the mono
// flag and the current setup number.
#include <stdint.h>
#include "base/setup_record.h"

namespace quil {

class Console;
class FileLayer;
class ImageGeometry;

// The current setup number and all ten records in the ranges the setup menu
// offers (the mono flag is carried as it is): true for every block this
// program writes, false for a file that did not come from it.
bool setupBlockInRange(const SetupBlock& block);

class SetupFile {
public:
    SetupFile(Console& console, FileLayer& files, ImageGeometry& geometry, SetupState& setups)
        : console_(console), files_(files), geometry_(geometry), setups_(setups) {}

    // Reads QUIL.SET. On success applies the forced setup number (when
    // given), selects liveSetup and computes the geometry. Fails for a
    // missing file and, with the block zeroed, for a file of the wrong length
    // or one whose current number or codes are out of range.
    bool loadSetupFile(bool forcedSetupGiven, uint8_t forcedSetup);
    // Stores liveSetup into its slot, recomputes the geometry, writes QUIL.SET.
    void saveSetupFile();

private:
    // Reads exactly 92 bytes into the block; false for a shorter or longer
    // file. The file is closed either way.
    bool readWholeBlock();
    void zeroBlock();

    Console& console_;
    FileLayer& files_;
    ImageGeometry& geometry_;
    SetupState& setups_;
};

}  // namespace quil
