#include "setup/setup_file.h"

#include "console/console.h"
#include "store/file_layer.h"
#include "store/geometry.h"

namespace quil {

namespace {

constexpr char SetupFileName[] = "QUIL.SET";

constexpr ConsoleText GettingSetupFile = "Getting setup file...`~";
constexpr ConsoleText SavingSetupFile = "Saving setup file...`~";

// Every code lies in the range the setup menu offers; a record that holds
// anything else did not come from this program. The Offset takes any value.
bool recordInRange(const SetupRecord& record) {
    return record.romType < RomTypeCount && record.setSplit < SetSplitCount && record.fileType < FileTypeCount &&
           record.cacheMode < CacheModeCount && record.portSetting < PortSettingCount &&
           record.fastDelays < FastDelaysCount;
}

}  // namespace

bool setupBlockInRange(const SetupBlock& block) {
    if (block.currentSetup >= StoredSetupCount) return false;
    for (const SetupRecord& record : block.storedSetups) {
        if (!recordInRange(record)) return false;
    }
    return true;
}

// A missing file fails with the setup state untouched. A file of the wrong
// length, or one with a setup number or code out of range, fails with the
// whole block zeroed, so the menu opens on setup 0 with the defaults.
bool SetupFile::loadSetupFile(bool forcedSetupGiven, uint8_t forcedSetup) {
    console_.printText(GettingSetupFile);
    if (files_.openFile(SetupFileName) == OpenResult::NotFound) return false;
    if (!readWholeBlock() || !setupBlockInRange(setups_.block)) {
        zeroBlock();
        return false;
    }
    // The command line gives a single digit; anything else is not a setup.
    if (forcedSetupGiven && forcedSetup < StoredSetupCount) setups_.block.currentSetup = forcedSetup;
    setups_.selectStoredSetup();
    geometry_.computeGeometry();
    return true;
}

bool SetupFile::readWholeBlock() {
    uint8_t* bytes = setups_.block.bytes();
    for (size_t i = 0; i < SetupFileSize; ++i) {
        if (!files_.readFileByte(bytes[i])) return false;  // shorter; the layer has closed it
    }
    uint8_t extra;
    if (files_.readFileByte(extra)) {  // longer
        files_.closeFile();
        return false;
    }
    return true;  // the layer has closed it at its end
}

void SetupFile::zeroBlock() {
    uint8_t* bytes = setups_.block.bytes();
    for (size_t i = 0; i < SetupFileSize; ++i) bytes[i] = 0;
}

void SetupFile::saveSetupFile() {
    console_.printText(SavingSetupFile);
    setups_.storeLiveSetup();
    geometry_.computeGeometry();
    files_.createFile(SetupFileName);
    const uint8_t* bytes = setups_.block.bytes();
    for (size_t i = 0; i < SetupFileSize; ++i) files_.writeFileByte(bytes[i]);
    files_.flushAndCloseFile();
}

}  // namespace quil
