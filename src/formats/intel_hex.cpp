// The Intel Hex reader: ":" records of byte count, address, type, data and
// checksum. Data records are stored above the base in force; an end record
// closes the file; extended segment (02) and extended linear (04) address
// records set the base; every other type is passed over.
#include "formats/hex_lexer.h"
#include "formats/input_cursor.h"
#include "formats/loader.h"

#include "store/file_layer.h"

namespace quil {

namespace {

constexpr char IntelFormatError[] = "Incorrect Intel Hex format`~";
constexpr uint8_t RecordMark = ':';

constexpr uint8_t TypeData = 0x00;
constexpr uint8_t TypeEndOfFile = 0x01;
constexpr uint8_t TypeExtendedSegment = 0x02;
constexpr uint8_t TypeExtendedLinear = 0x04;

struct IntelRecord {
    uint8_t count;
    uint16_t address;
    uint8_t type;
};

// Skips everything up to and including the next ":"; false at end of file.
bool findRecordMark(InputCursor& input) {
    uint8_t character;
    while (input.readFileByte(character)) {
        if (character == RecordMark) return true;
    }
    return false;
}

// Reads one record after its ":" into `record` and the record buffer; false
// when a byte fails or the sum of all its bytes, checksum included, is not 0.
bool readRecord(Loader& loader, InputCursor& input, IntelRecord& record) {
    uint8_t sum = 0;
    uint8_t header[4];  // count, address high, address low, type
    uint8_t checksum;
    bool complete = lexHexBytes(input, header, 4, sum) && lexHexBytes(input, loader.recordBuffer, header[0], sum) &&
                    lexHexBytes(input, &checksum, 1, sum);
    loader.recordSum = sum;
    if (!complete) return false;
    record.count = header[0];
    record.address = uint16_t((header[1] << 8) | header[2]);
    record.type = header[3];
    return sum == 0;
}

// Finds the next record and reads it, through a cursor of its own that is
// handed back to the file layer before anything else happens; false at the
// end of the file. A malformed record ends the run.
bool readNextRecord(Loader& loader, IntelRecord& record) {
    InputCursor input(loader.files());
    bool found = findRecordMark(input);
    bool wellFormed = found && readRecord(loader, input, record);
    input.release();
    if (found && !wellFormed) loader.formatError(IntelFormatError);
    return found;
}

void storeData(Loader& loader, const IntelRecord& record) {
    loader.storeRecordData((record.address + loader.segmentBase) & AddressMask, 0, record.count);
}

// The 16-bit value that an address record carries in its first two bytes.
uint16_t addressRecordValue(Loader& loader, const IntelRecord& record) {
    if (record.count < 2) loader.formatError(IntelFormatError);
    return uint16_t((loader.recordBuffer[0] << 8) | loader.recordBuffer[1]);
}

void setSegmentBase(Loader& loader, const IntelRecord& record) {
    loader.segmentBase = uint32_t(addressRecordValue(loader, record)) << 4;
}

void setLinearBase(Loader& loader, const IntelRecord& record) {
    loader.segmentBase = (uint32_t(addressRecordValue(loader, record)) << 16) & AddressMask;
}

// Acts on a record that passed its checksum; false once the end record has
// closed the file.
bool handleRecord(Loader& loader, const IntelRecord& record) {
    switch (record.type) {
    case TypeData: storeData(loader, record); return true;
    case TypeEndOfFile: loader.files().closeFile(); return false;
    case TypeExtendedSegment: setSegmentBase(loader, record); return true;
    case TypeExtendedLinear: setLinearBase(loader, record); return true;
    default: return true;
    }
}

}  // namespace

void readIntelHex(Loader& loader) {
    IntelRecord record;
    while (readNextRecord(loader, record)) {
        if (!handleRecord(loader, record)) return;
    }
}

}  // namespace quil
