// A run of hex bytes read for a caller that works with the file layer
// itself: the run goes through a local cursor, its sum into recordSum.
#include "formats/hex_lexer.h"

#include "formats/input_cursor.h"
#include "formats/loader.h"

namespace quil {

bool Loader::readHexBytes(uint8_t* destination, uint16_t count) {
    // The sum is added to recordSum also when a byte fails, so that it
    // always covers exactly the bytes read.
    InputCursor input(files_);
    uint8_t sum = 0;
    bool complete = lexHexBytes(input, destination, count, sum);
    input.release();
    recordSum = uint8_t(recordSum + sum);
    return complete;
}

}  // namespace quil
