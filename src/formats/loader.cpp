#include "formats/loader.h"

#include "console/console.h"
#include "shell/exit_path.h"
#include "store/file_layer.h"
#include "store/geometry.h"
#include "store/page_buffer.h"

namespace quil {

namespace {

using Reader = void (*)(Loader&);

// Indexed by the low two bits of FileType.
constexpr Reader Readers[FileTypeCount] = {readIntelHex, readMotorolaS, readHexText, readBinary};

}  // namespace

Loader::Loader(FileLayer& files, PageBuffer& pages, const ImageGeometry& geometry, const SetupState& setups,
               Console& console, ExitPath& exit)
    : files_(files), pages_(pages), geometry_(geometry), setups_(setups), console_(console), exit_(exit) {}

void Loader::loadInputFile() { Readers[setups_.liveSetup.fileType & 0x03](*this); }

ImageAddress Loader::storeLoadedByte(ImageAddress address, uint8_t value) {
    address &= AddressMask;
    if (address >= geometry_.imageSize()) {
        statistics_.outOfRange = true;
    } else {
        pages_.writeImageByte(address, value);
        statistics_.bytesStored = (statistics_.bytesStored + 1) & AddressMask;
        if (address > statistics_.highestAddress) statistics_.highestAddress = address;
    }
    return (address + 1) & AddressMask;
}

void Loader::storeRecordData(uint32_t loadAddress, uint16_t start, uint16_t count) {
    // Never reach past the record buffer, whatever the caller asks for.
    if (start >= RecordBufferSize) return;
    if (count > RecordBufferSize - start) count = uint16_t(RecordBufferSize - start);
    ImageAddress address = (loadAddress - setups_.liveSetup.offsetValue()) & AddressMask;
    const uint8_t* data = recordBuffer + start;
    for (uint16_t i = 0; i < count; ++i) address = storeLoadedByte(address, data[i]);
}

void Loader::formatError(const char* message) {
    console_.printError(true, message);
    exit_.exitProgram(ExitFailure);
}

}  // namespace quil
