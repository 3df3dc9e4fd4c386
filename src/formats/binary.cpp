// The binary reader: every byte of the file is data (0x1A included), stored
// one after another from the Offset on.
#include "formats/loader.h"

#include "store/file_layer.h"

namespace quil {

void readBinary(Loader& loader) {
    ImageAddress address = loader.setups().liveSetup.offsetValue();
    uint8_t value;
    while (loader.files().readFileByte(value)) address = loader.storeLoadedByte(address, value);
}

}  // namespace quil
