#include "formats/loader.h"

#include "base/exit_path.h"
#include "store/file_layer.h"

namespace quil {

namespace {

using Reader = void (*)(Loader&);

// Indexed by the low two bits of FileType.
constexpr Reader Readers[FileTypeCount] = {readIntelHex, readMotorolaS, readHexText, readBinary};

}  // namespace

Loader::Loader(FileLayer& files, PageBuffer& pages, const ImageGeometry& geometry, const SetupState& setups,
               ExitPath& exit)
    : files_(files), pages_(pages), geometry_(geometry), setups_(setups), exit_(exit) {}

void Loader::loadInputFile() { Readers[setups_.liveSetup.fileType & 0x03](*this); }

void Loader::storeRecordData(uint32_t loadAddress, uint16_t start, uint16_t count) {
    // Never reach past the record buffer, whatever the caller asks for.
    if (start >= RecordBufferSize) return;
    if (count > RecordBufferSize - start) count = uint16_t(RecordBufferSize - start);
    ImageAddress address = (loadAddress - setups_.liveSetup.offsetValue()) & AddressMask;
    storeBytes(address, recordBuffer + start, count);
}

void Loader::formatError(const char* message) { exit_.failWith(NoPrefix, message); }

}  // namespace quil
