#pragma once
// DOS file services over POSIX, with DOS semantics: one function per
// service, each answering as DOS does (carry and AX: a value, or the DOS
// error code).
//
// - Names are found by lookUpDosName (case-insensitive per component).
//   A missing file is error 2, a missing directory on the way error 3, a
//   directory named where a file is wanted error 5.
// - Handles count from 5 (0 to 4 are the standard devices, which this
//   table does not serve) to 19, so at most 15 files are open at once; one
//   more is error 4; any other handle is error 6. The lowest free handle is
//   handed out first, as DOS does.
// - Open takes access mode 0 (read), 1 (write) or 2 (read and write) in the
//   low three bits and ignores the sharing bits; any other mode is error 12.
//   A handle opened for reading refuses writes with error 5 and one opened
//   for writing refuses reads the same way.
// - Create reuses an existing entry whose name matches in any case,
//   truncating it, instead of adding a second name beside it; a new file
//   gets the permissions 0666 less the umask (0444 with the read-only
//   attribute, whose handle can still be written, as in DOS). The other
//   attribute bits have no meaning here and are ignored.
// - A full disk (ENOSPC, EDQUOT, or EFBIG at a file-size limit) shows as a
//   short write: write answers the number of bytes that went out, without an
//   error. A write of 0 bytes sets a regular file's length to the position,
//   as in DOS.
// - Seek is from the start; its answer is the low 16 bits of the position.
#include <stdint.h>

#include <array>

#include "machine/machine.h"

namespace quil::host {

class DosFileTable {
public:
    static constexpr uint16_t FirstHandle = 5;
    static constexpr uint16_t HandleLimit = 20;  // handles 5..19
    static constexpr uint16_t AttributeReadOnly = 0x01;

    DosFileTable() = default;
    ~DosFileTable();
    DosFileTable(const DosFileTable&) = delete;
    DosFileTable& operator=(const DosFileTable&) = delete;

    DosAnswer open(const char* name, uint8_t accessMode);
    DosAnswer create(const char* name, uint16_t attributes);
    DosAnswer read(uint16_t handle, uint8_t* buffer, uint16_t count);
    DosAnswer write(uint16_t handle, const uint8_t* buffer, uint16_t count);
    DosAnswer seek(uint16_t handle, uint32_t offset);
    DosAnswer close(uint16_t handle);

    void closeAll();
    size_t openHandles() const;

private:
    static constexpr uint8_t AccessWriteOnly = 1;

    struct OpenFile {
        int descriptor = -1;
        uint8_t access = 0;
    };

    OpenFile* openFile(uint16_t handle);
    int freeSlot() const;
    DosAnswer adopt(int slot, int descriptor, uint8_t access);
    DosAnswer truncateAtPosition(int descriptor);

    std::array<OpenFile, HandleLimit> handles_{};
};

}  // namespace quil::host
