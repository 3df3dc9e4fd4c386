/*
 * Gives the program DOS file handles backed by Linux descriptors. open and create find a free
 * slot, resolve the DOS name, open the path and let adopt fill the slot; later calls turn the
 * handle back into its slot through openFile. A slot is free when its descriptor is negative, and
 * allocation, lookup and closing all rest on that test. Results carry either a value or a DOS
 * error code, told apart by the carry flag.
 */
#include "linux/dos_file_table.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "linux/dos_error_codes.h"
#include "linux/dos_name_lookup.h"

namespace quil::host {

namespace {

// The upper bits of the DOS access byte hold sharing and inheritance flags, which are dropped: 42h
// leaves 2.
constexpr uint8_t AccessModeBits = 0x07;
constexpr mode_t NormalPermissions = 0666;
constexpr mode_t ReadOnlyPermissions = 0444;

DosAnswer success(uint16_t value) { return {false, value}; }
DosAnswer failure(uint16_t code) { return {true, code}; }

// Expects an access value that open has already checked, because anything other than read-only or
// read-write ends up write-only.
int openFlags(uint8_t access) {
    int flags = O_CLOEXEC | O_NOCTTY;
    if (access == DosAccessReadOnly) return flags | O_RDONLY;
    if (access == DosAccessReadWrite) return flags | O_RDWR;
    return flags | O_WRONLY;
}

bool isDirectory(int descriptor) {
    struct stat info;
    return fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode);
}

bool diskIsFull(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

}  // namespace

DosFileTable::~DosFileTable() { closeAll(); }

DosAnswer DosFileTable::open(const char* name, uint8_t accessMode) {
    uint8_t access = accessMode & AccessModeBits;
    if (access > DosAccessReadWrite) return failure(DosErrorInvalidAccess);
    int slot = freeSlot();
    if (slot < 0) return failure(DosErrorNoHandles);
    DosNameLookup found = lookUpDosName(name);
    if (found.error != 0) return failure(found.error);
    if (!found.exists) return failure(DosErrorFileNotFound);
    if (found.directory) return failure(DosErrorAccessDenied);
    int descriptor = ::open(found.path.c_str(), openFlags(access));
    if (descriptor < 0) return failure(dosErrorFromErrno(errno));
    return adopt(slot, descriptor, access);
}

DosAnswer DosFileTable::create(const char* name, uint16_t attributes) {
    // The slot is found before the file is opened: O_TRUNC would otherwise empty an existing file
    // and the call would then fail for want of a handle.
    int slot = freeSlot();
    if (slot < 0) return failure(DosErrorNoHandles);
    DosNameLookup found = lookUpDosName(name);
    if (found.error != 0) return failure(found.error);
    if (found.directory) return failure(DosErrorAccessDenied);
    // The permissions, less the umask, apply only to a file that is created now; an existing one
    // keeps its own. Even a new read-only file can be written through this descriptor.
    mode_t permissions = (attributes & AttributeReadOnly) ? ReadOnlyPermissions : NormalPermissions;
    int descriptor = ::open(found.path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, permissions);
    if (descriptor < 0) return failure(dosErrorFromErrno(errno));
    return adopt(slot, descriptor, DosAccessReadWrite);
}

DosAnswer DosFileTable::read(uint16_t handle, uint8_t* buffer, uint16_t count) {
    OpenFile* file = openFile(handle);
    if (file == nullptr) return failure(DosErrorInvalidHandle);
    if (file->access == AccessWriteOnly) return failure(DosErrorAccessDenied);
    uint16_t done = 0;
    // A POSIX read may return less than asked before the end of the file, so it is repeated. With
    // 300 bytes left and a count of 512, the second read gets 0 and the answer is 300.
    while (done < count) {
        ssize_t got = ::read(file->descriptor, buffer + done, count - done);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            if (done > 0) break;  // what was read counts; the error shows at the next call
            return failure(dosErrorFromErrno(errno));
        }
        done = uint16_t(done + got);
    }
    return success(done);
}

DosAnswer DosFileTable::write(uint16_t handle, const uint8_t* buffer, uint16_t count) {
    OpenFile* file = openFile(handle);
    if (file == nullptr) return failure(DosErrorInvalidHandle);
    if (file->access == DosAccessReadOnly) return failure(DosErrorAccessDenied);
    // In DOS a write of zero bytes sets the file's size, so it must not fall through to the loop,
    // which would do nothing.
    if (count == 0) return truncateAtPosition(file->descriptor);
    uint16_t done = 0;
    while (done < count) {
        ssize_t put = ::write(file->descriptor, buffer + done, count - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            if (diskIsFull(errno)) break;  // DOS reports a full disk as a short count
            // Unlike in read, an error here discards the count of bytes already written.
            return failure(dosErrorFromErrno(errno));
        }
        if (put == 0) break;
        done = uint16_t(done + put);
    }
    return success(done);
}

DosAnswer DosFileTable::seek(uint16_t handle, uint32_t offset) {
    OpenFile* file = openFile(handle);
    if (file == nullptr) return failure(DosErrorInvalidHandle);
    off_t position = lseek(file->descriptor, off_t(offset), SEEK_SET);
    if (position < 0) return failure(dosErrorFromErrno(errno));
    // Only the low word fits in AX: a seek to 12345h answers 2345h.
    return success(uint16_t(position & 0xFFFF));
}

DosAnswer DosFileTable::close(uint16_t handle) {
    OpenFile* file = openFile(handle);
    if (file == nullptr) return failure(DosErrorInvalidHandle);
    // The descriptor is copied out because the slot is cleared before the close, which frees the
    // handle whatever the result.
    int descriptor = file->descriptor;
    *file = OpenFile{};
    // Linux frees the descriptor even when close reports an error, so it is
    // never retried; an error here means data may not have reached the disk.
    if (::close(descriptor) != 0 && errno != EINTR) return failure(dosErrorFromErrno(errno));
    return success(0);
}

// Close errors are ignored, and clearing the slots makes a repeated call harmless, as when the
// destructor follows.
void DosFileTable::closeAll() {
    for (OpenFile& file : handles_) {
        if (file.descriptor >= 0) ::close(file.descriptor);
        file = OpenFile{};
    }
}

size_t DosFileTable::openHandles() const {
    size_t open = 0;
    for (const OpenFile& file : handles_)
        if (file.descriptor >= 0) ++open;
    return open;
}

DosFileTable::OpenFile* DosFileTable::openFile(uint16_t handle) {
    // The handle indexes the array directly, so the range has to be checked first.
    if (handle < FirstHandle || handle >= HandleLimit) return nullptr;
    OpenFile& file = handles_[handle];
    return file.descriptor >= 0 ? &file : nullptr;
}

int DosFileTable::freeSlot() const {
    for (uint16_t handle = FirstHandle; handle < HandleLimit; ++handle)
        if (handles_[handle].descriptor < 0) return handle;
    return -1;
}

// Takes over the descriptor: it is either stored in the slot or closed here, so callers must not
// close it.
DosAnswer DosFileTable::adopt(int slot, int descriptor, uint8_t access) {
    if (isDirectory(descriptor)) {  // it became one since the lookup
        ::close(descriptor);
        return failure(DosErrorAccessDenied);
    }
    handles_[size_t(slot)] = OpenFile{descriptor, access};
    return success(uint16_t(slot));
}

// Makes the current position the file's size. At position 100 a 300-byte file loses its last 200
// bytes; beyond the end it grows with zeros.
DosAnswer DosFileTable::truncateAtPosition(int descriptor) {
    struct stat info;
    // Devices and pipes have no size to set, so the request succeeds without effect.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) return success(0);
    off_t position = lseek(descriptor, 0, SEEK_CUR);
    if (position < 0 || ftruncate(descriptor, position) != 0) {
        // A full disk gives the same answer as in write, a count without the carry flag.
        if (diskIsFull(errno)) return success(0);
        return failure(dosErrorFromErrno(errno));
    }
    return success(0);
}

}  // namespace quil::host
