// The Motorola S reader: "S" records of type digit, byte count, address,
// data and checksum. S1, S2 and S3 records are stored at their 16-, 24- or
// 32-bit address (the top byte of a 32-bit address is dropped); S7 to SF end
// the file; S0, S4, S5 and S6 are passed over.
#include "formats/loader.h"

#include "console/console.h"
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
bool findRecordMark(FileLayer& files) {
    uint8_t character;
    while (files.readFileByte(character)) {
        if (Console::toUpper(character) == RecordMark) return true;
    }
    return false;
}

// Reads one record after its "S" into `record` and the record buffer and
// tests its checksum: the sum of the count and the bytes after it must be
// 0xFF. The type digit is not part of the sum.
void readRecord(Loader& loader, MotorolaRecord& record) {
    loader.recordSum = 0;
    bool ok = loader.readHexDigit(record.type) && loader.readHexByte(record.count) &&
              loader.readHexBytes(loader.recordBuffer, record.count);
    if (!ok || uint8_t(loader.recordSum + 1) != 0) loader.formatError(MotorolaFormatError);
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
    while (findRecordMark(loader.files())) {
        readRecord(loader, record);
        if (!handleRecord(loader, record)) return;
    }
}

}  // namespace quil
