// The Motorola S reader: "S" records of type digit, byte count, address,
// data and checksum. S1, S2 and S3 records are stored at their 16-, 24- or
// 32-bit address (the top byte of a 32-bit address is dropped); S7 to SF end
// the file; S0, S4, S5 and S6 are passed over.
#include "formats/hex_lexer.h"
#include "formats/input_cursor.h"
#include "formats/loader.h"

#include "store/file_layer.h"

namespace quil {

namespace {

constexpr char MotorolaFormatError[] = "Incorrect Motorola S format`~";
constexpr uint8_t RecordMark = 'S';
constexpr uint8_t FirstEndType = 7;

struct MotorolaRecord {
    uint8_t type;
    uint8_t count;  // bytes after the count: address, data and checksum
};

// Skips everything up to and including the next "S" or "s"; false at end of file.
bool findRecordMark(InputCursor& input) {
    uint8_t character;
    while (input.readFileByte(character)) {
        if (toUpper(character) == RecordMark) return true;
    }
    return false;
}

// Reads one record after its "S" into `record` and the record buffer; false
// when a byte fails or the sum of the count and the bytes after it is not
// 0xFF. The type digit is not part of the sum.
bool readRecord(Loader& loader, InputCursor& input, MotorolaRecord& record) {
    uint8_t sum = 0;
    bool ok = lexHexDigit(input, record.type) && lexHexBytes(input, &record.count, 1, sum) &&
              lexHexBytes(input, loader.recordBuffer, record.count, sum);
    loader.recordSum = sum;
    return ok && uint8_t(sum + 1) == 0;
}

// Finds the next record and reads it, through a cursor of its own that is
// handed back to the file layer before anything else happens; false at the
// end of the file. A malformed record ends the run.
bool readNextRecord(Loader& loader, MotorolaRecord& record) {
    InputCursor input(loader.files());
    bool found = findRecordMark(input);
    bool wellFormed = found && readRecord(loader, input, record);
    input.release();
    if (found && !wellFormed) loader.formatError(MotorolaFormatError);
    return found;
}

// S1, S2 and S3: an address of 2, 3 or 4 bytes, most significant first,
// then the data, then the checksum.
void storeData(Loader& loader, const MotorolaRecord& record) {
    uint8_t addressLength = uint8_t(record.type + 1);
    if (record.count < addressLength + 1) loader.formatError(MotorolaFormatError);
    uint32_t loadAddress = 0;
    for (uint8_t i = 0; i < addressLength; ++i) loadAddress = (loadAddress << 8) | loader.recordBuffer[i];
    loader.storeRecordData(loadAddress & AddressMask, addressLength, uint16_t(record.count - 1 - addressLength));
}

// Acts on a record that passed its checksum; false once an end record has
// closed the file. S0, S4, S5 and S6 carry nothing the image needs.
bool handleRecord(Loader& loader, const MotorolaRecord& record) {
    if (record.type >= FirstEndType) {
        loader.files().closeFile();
        return false;
    }
    if (record.type >= 1 && record.type <= 3) storeData(loader, record);
    return true;
}

}  // namespace

void readMotorolaS(Loader& loader) {
    MotorolaRecord record;
    while (readNextRecord(loader, record)) {
        if (!handleRecord(loader, record)) return;
    }
}

}  // namespace quil
