// The Intel Hex reader: ":" records of byte count, address, type, data and
// checksum. Data records are stored above the base in force; an end record
// closes the file; extended segment (02) and extended linear (04) address
// records set the base; every other type is passed over.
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
bool findRecordMark(FileLayer& files) {
    uint8_t character;
    while (files.readFileByte(character)) {
        if (character == RecordMark) return true;
    }
    return false;
}

// Reads one record after its ":" into `record` and the record buffer and
// tests its checksum: the sum of all its bytes must be 0.
void readRecord(Loader& loader, IntelRecord& record) {
    loader.recordSum = 0;
    uint8_t header[4];  // count, address high, address low, type
    uint8_t checksum;
    bool ok = loader.readHexBytes(header, 4) && loader.readHexBytes(loader.recordBuffer, header[0]) &&
              loader.readHexBytes(&checksum, 1);
    if (!ok || loader.recordSum != 0) loader.formatError(IntelFormatError);
    record.count = header[0];
    record.address = uint16_t((header[1] << 8) | header[2]);
    record.type = header[3];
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
    while (findRecordMark(loader.files())) {
        readRecord(loader, record);
        if (!handleRecord(loader, record)) return;
    }
}

}  // namespace quil
