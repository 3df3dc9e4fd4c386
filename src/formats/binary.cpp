// The binary reader: every byte of the file is data (0x1A included), stored
// one after another from the Offset on, a buffer's worth at a time.
#include "formats/loader.h"

#include "store/file_layer.h"

namespace quil {

void readBinary(Loader& loader) {
    FileLayer& files = loader.files();
    ImageAddress address = loader.setups().liveSetup.offsetValue();
    while (files.fillBuffer()) {
        BufferedBytes unread = files.unreadBytes();
        address = loader.storeBytes(address, unread.data, unread.count);
        files.markRead(unread.count);
    }
}

}  // namespace quil
