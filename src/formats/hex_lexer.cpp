// The body of an Intel or Motorola record: a run of hex bytes read in one
// tight loop, their sum added to recordSum.
#include "formats/hex_lexer.h"

#include "formats/loader.h"

namespace quil {

bool Loader::readHexBytes(uint8_t* destination, uint16_t count) {
    // The sum is kept in a register and added to recordSum once, also when a
    // byte fails, so that it always covers exactly the bytes read.
    FileLayer& files = files_;
    uint8_t sum = 0;
    bool complete = true;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t byte;
        if (!lexHexByte(files, byte)) {
            complete = false;
            break;
        }
        sum = uint8_t(sum + byte);
        destination[i] = byte;
    }
    recordSum = uint8_t(recordSum + sum);
    return complete;
}

}  // namespace quil
