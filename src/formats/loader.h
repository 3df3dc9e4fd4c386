#pragma once
// Loading the input file into the image: the reader chosen by FileType, the
// Offset applied, bytes at or beyond imageSize dropped, statistics kept.
#include <stdint.h>
#include "base/setup_record.h"
#include "store/file_layer.h"
#include "store/geometry.h"
#include "store/page_buffer.h"

namespace quil {

class ExitPath;

struct LoadStatistics {
    uint32_t bytesStored = 0;  // 24-bit count of bytes stored
    ImageAddress highestAddress = 0;
    bool outOfRange = false;
};

inline constexpr uint16_t RecordBufferSize = 255;

class Loader {
public:
    Loader(FileLayer& files, PageBuffer& pages, const ImageGeometry& geometry, const SetupState& setups,
           ExitPath& exit);

    // Reads the open input file to its end (or its end record) with the
    // reader for the low two bits of FileType. A format error ends the run.
    void loadInputFile();

    const LoadStatistics& statistics() const { return statistics_; }

    // --- shared by the readers ---
    // Stores the byte when the address lies below imageSize, else flags it;
    // returns the next address.
    ImageAddress storeLoadedByte(ImageAddress address, uint8_t value) { return storeBytes(address, &value, 1); }
    // The store step for `count` bytes at consecutive addresses from
    // `address` on, with exactly the results of that many storeLoadedByte
    // calls (image, statistics, page slots, DOS calls), taken a page at a
    // time; returns the address after the last byte.
    ImageAddress storeBytes(ImageAddress address, const uint8_t* data, uint16_t count);
    // Maps the load address by the Offset and stores `count` bytes of the
    // record buffer from `start` on at consecutive image addresses.
    void storeRecordData(uint32_t loadAddress, uint16_t start, uint16_t count);
    // Prints the reader's format error (new line first) and ends the run.
    [[noreturn]] void formatError(const char* message);

    uint8_t recordSum = 0;
    uint8_t recordBuffer[RecordBufferSize] = {};
    uint32_t segmentBase = 0;  // the Intel reader's base, kept for the whole run

    FileLayer& files() { return files_; }
    const SetupState& setups() const { return setups_; }

private:
    // The parts of storeBytes: bytes inside the image, all in one page, and
    // bytes at or beyond imageSize, which are dropped.
    void storeInPage(ImageAddress address, const uint8_t* data, uint16_t count);
    void dropOutOfRange() { statistics_.outOfRange = true; }

    FileLayer& files_;
    PageBuffer& pages_;
    const ImageGeometry& geometry_;
    const SetupState& setups_;
    ExitPath& exit_;
    LoadStatistics statistics_;
};

// The four readers, each in a file of its own.
void readIntelHex(Loader& loader);
void readMotorolaS(Loader& loader);
void readHexText(Loader& loader);
void readBinary(Loader& loader);

}  // namespace quil
