// The body of an Intel or Motorola record: a run of hex bytes read in one
// tight loop, their sum added to recordSum.
#include "formats/hex_lexer.h"

#include "formats/loader.h"

namespace quil {

namespace {

// The run itself. `destination` is restrict-qualified: the bytes stored there
// never overlap the file layer's buffer state, so its position can stay in a
// register from one character to the next.
bool lexHexRun(FileLayer& files, uint8_t* __restrict destination, uint16_t count, uint8_t& sum) {
    uint8_t runSum = 0;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t byte;
        if (!lexHexByte(files, byte)) {
            sum = runSum;
            return false;
        }
        runSum = uint8_t(runSum + byte);
        destination[i] = byte;
    }
    sum = runSum;
    return true;
}

}  // namespace

bool Loader::readHexBytes(uint8_t* destination, uint16_t count) {
    // The sum is added to recordSum once, also when a byte fails, so that it
    // always covers exactly the bytes read.
    uint8_t sum;
    bool complete = lexHexRun(files_, destination, count, sum);
    recordSum = uint8_t(recordSum + sum);
    return complete;
}

}  // namespace quil
