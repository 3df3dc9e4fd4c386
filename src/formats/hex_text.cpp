// The hex-text reader: pairs of adjacent hex digits, one byte each, stored
// one after another from the Offset on. Everything else is skipped; a
// character that breaks a pair takes the digit before it along.
#include "formats/loader.h"

#include "store/file_layer.h"

namespace quil {

void readHexText(Loader& loader) {
    ImageAddress address = loader.setups().liveSetup.offsetValue();
    for (;;) {
        uint8_t value;
        if (loader.readHexByte(value)) {
            address = loader.storeLoadedByte(address, value);
        } else if (!loader.files().fileOpen()) {
            return;  // the end of the file; a rejected character leaves it open
        }
    }
}

}  // namespace quil
