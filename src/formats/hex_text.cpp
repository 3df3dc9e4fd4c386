// The hex-text reader: pairs of adjacent hex digits, one byte each, stored
// one after another from the Offset on. Everything else is skipped; a
// character that breaks a pair takes the digit before it along.
#include "formats/hex_lexer.h"
#include "formats/input_cursor.h"
#include "formats/loader.h"

#include "store/file_layer.h"

namespace quil {

namespace {

constexpr uint16_t BatchSize = 256;

// Stores a batch of bytes read and adds their sum to recordSum; returns the
// address for the next byte.
ImageAddress storeBatch(Loader& loader, ImageAddress address, const uint8_t* batch, uint16_t count, uint8_t sum) {
    loader.recordSum = uint8_t(loader.recordSum + sum);
    return loader.storeBytes(address, batch, count);
}

}  // namespace

// The characters are read through a local cursor and the bytes stored in
// batches. A batch is stored before a pair is read that might need a DOS
// read (fewer than two characters buffered), so the stores and the reads of
// the input file reach DOS in the same order as with one store per byte.
void readHexText(Loader& loader) {
    ImageAddress address = loader.setups().liveSetup.offsetValue();
    const FileLayer& files = loader.files();
    InputCursor input(loader.files());
    uint8_t batch[BatchSize];
    uint16_t count = 0;
    uint8_t sum = 0;
    for (;;) {
        uint8_t value;
        bool isByte;
        if (input.buffered() >= 2 && count < BatchSize) {
            isByte = lexBufferedHexByte(input, value);
        } else {
            address = storeBatch(loader, address, batch, count, sum);
            count = 0;
            sum = 0;
            isByte = lexHexByte(input, value);
            // The end of the file; a rejected character leaves it open.
            if (!isByte && !files.fileOpen()) break;
        }
        if (isByte) {
            batch[count++] = value;
            sum = uint8_t(sum + value);
        }
    }
    input.release();
}

}  // namespace quil
