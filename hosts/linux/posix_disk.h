#pragma once
// The disk of the imitated PC on Linux: the host's files, under the PC's
// DOS file services (pc/dos_files.h).
//
// - Names are found by lookUpDosName (case-insensitive per component);
//   a name without a leading separator is taken inside `base`, the
//   current directory unless given.
// - Create reuses an existing entry whose name matches in any case
//   instead of adding a second name beside it, and replaces it only when
//   the new file is complete: written to a temporary file beside it and
//   renamed over it on close (file_replacement.h); a write that fails or
//   comes short, or a run that ends without closing it, leaves the old
//   file as it was. An existing file keeps its permissions; a new file gets
//   0666 less the umask (0444 with the read-only attribute, whose handle
//   can still be written, as in DOS).
// - QUIL.SET and QUIL.BIN in `base` are opened only when they are regular
//   files (program_files.h); anything else is Access denied at once. Create
//   refuses a FIFO, a device or a link to one the same way, and replaces a
//   link to a regular file instead of writing through it.
// - A full disk (ENOSPC, EDQUOT, or EFBIG at a file-size limit) shows as a
//   short write, and a write of 0 bytes sets a regular file's length to the
//   position; every other failure is the errno's DOS code
//   (dos_error_codes.h).
// Files still open when the disk goes are closed (a file being created is
// dropped).
#include <stdint.h>

#include <set>
#include <string>

#include "linux/file_replacement.h"
#include "linux/typed_paths.h"
#include "pc/disk_backend.h"

namespace quil::host {

class PosixDisk final : public pc::DiskBackend {
public:
    explicit PosixDisk(std::string base = "") : base_(std::move(base)) {}
    ~PosixDisk();
    PosixDisk(const PosixDisk&) = delete;
    PosixDisk& operator=(const PosixDisk&) = delete;

    // The program's arguments as typed: a stand-in word is found as the path
    // it stands for, and a typed name that exists in exactly that case is
    // taken before any case-insensitive match.
    void setTypedPaths(const TypedPaths* paths) { typedPaths_ = paths; }

    pc::DiskEntry find(const pc::DosPath& path) override;
    pc::DiskFile open(const pc::DiskEntry& entry, uint8_t access) override;
    pc::DiskFile create(const pc::DiskEntry& entry, bool readOnly) override;
    pc::DiskCount read(int file, uint8_t* buffer, uint16_t count) override;
    pc::DiskCount write(int file, const uint8_t* buffer, uint16_t count) override;
    uint16_t seek(int file, uint32_t offset) override;
    uint16_t truncate(int file) override;
    uint16_t close(int file) override;

private:
    pc::DiskFile adopt(int descriptor);

    std::string base_;
    std::set<int> open_;
    const TypedPaths* typedPaths_ = nullptr;
    FileReplacements replacements_;
};

}  // namespace quil::host
