#pragma once
// The disk under the PC's DOS file services (see dos_files.h): where names
// are found and bytes are kept. DosFiles decides everything DOS decides
// (handles, access modes, the order of the checks); a backend only finds
// entries and moves bytes, and answers its failures as DOS error codes.
//
// A backend's open files are small numbers of its own choosing, each with
// its own position.
#include <stdint.h>

#include <string>

#include "machine/machine.h"
#include "pc/dos_path.h"

namespace quil::pc {

// The DOS file calls, for backends that count or fail them (tests).
enum class DosCall : uint8_t { Open, Create, Read, Write, Seek, Close, Count };

// What a name leads to.
struct DiskEntry {
    // 0, or the DOS error met on the way (3 for a missing directory).
    uint16_t error = 0;
    bool exists = false;
    bool directory = false;
    // The backend's own name of the entry (found, or to be made).
    std::string where;
};

// An open file, or the DOS error of the attempt.
struct DiskFile {
    uint16_t error = 0;
    int file = -1;
};

// Bytes moved, or the DOS error.
struct DiskCount {
    uint16_t error = 0;
    uint16_t count = 0;
};

class DiskBackend {
public:
    virtual DiskEntry find(const DosPath& path) = 0;
    // `entry` is an existing file; `access` 0, 1 or 2.
    virtual DiskFile open(const DiskEntry& entry, uint8_t access) = 0;
    // Makes the file or empties the one there (never a directory), open
    // for reading and writing.
    virtual DiskFile create(const DiskEntry& entry, bool readOnly) = 0;
    virtual DiskCount read(int file, uint8_t* buffer, uint16_t count) = 0;
    // A full disk is a short count, not an error.
    virtual DiskCount write(int file, const uint8_t* buffer, uint16_t count) = 0;
    virtual uint16_t seek(int file, uint32_t offset) = 0;
    // Sets the file's length to its position (a full disk is no error).
    virtual uint16_t truncate(int file) = 0;
    virtual uint16_t close(int file) = 0;

    // Every DOS file call starts here: a backend for tests may fail it
    // (true, with `code`) before anything happens, and hears every answer.
    virtual bool refuseCall(DosCall /*call*/, uint16_t& /*code*/) { return false; }
    virtual void callAnswered(DosCall /*call*/, const DosAnswer& /*answer*/) {}

protected:
    ~DiskBackend() = default;
};

}  // namespace quil::pc
