/*
 * Carries out the PC's disk calls with POSIX files. find() turns a DOS path into a host path,
 * trying the words typed on the command line first; open() and create() take that result and give
 * a descriptor, which serves as the file number for the other calls. Created files go through
 * replacements_, which must hear of every write that falls short and finishes the file in close().
 * Failures come back as DOS codes, with 0 for success.
 */
#include "linux/posix_disk.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "linux/dos_error_codes.h"
#include "linux/dos_name_lookup.h"
#include "linux/program_files.h"

namespace quil::host {

namespace {

constexpr uint8_t AccessWriteOnly = 1;
constexpr mode_t NormalPermissions = 0666;
constexpr mode_t ReadOnlyPermissions = 0444;

// Any access other than read-only or write-only opens for both. O_NOCTTY keeps a terminal opened
// by name from becoming the controlling one.
int openFlags(uint8_t access) {
    int flags = O_CLOEXEC | O_NOCTTY;
    if (access == DosAccessReadOnly) return flags | O_RDONLY;
    if (access == AccessWriteOnly) return flags | O_WRONLY;
    return flags | O_RDWR;
}

bool isDirectory(int descriptor) {
    struct stat info;
    return fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode);
}

bool diskIsFull(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

pc::DiskFile failedFile(int error) { return {dosErrorFromErrno(error), -1}; }

}  // namespace

PosixDisk::~PosixDisk() {
    for (int descriptor : open_) {
        // Descriptors of files being created are left to abandonAll, which follows.
        if (!replacements_.pending(descriptor)) ::close(descriptor);
    }
    replacements_.abandonAll();
}

// An argument's own path when it exists as typed; a stand-in that does not
// is looked for as a DOS name would be.
static bool findTyped(const std::string& typed, bool standIn, const std::string& base, DosNameLookup& found) {
    // An absolute path, or any path when no base is set, is used as typed; otherwise "a.bin" under
    // base "/work" becomes "/work/a.bin".
    const std::string host = base.empty() || typed[0] == '/' ? typed : base + "/" + typed;
    struct stat info;
    if (stat(host.c_str(), &info) == 0) {
        found.path = host;
        found.exists = true;
        found.directory = S_ISDIR(info.st_mode);
        return true;
    }
    if (!standIn) return false;
    found = lookUpDosName(pc::parseDosPath(typed.c_str()), base);
    return true;
}

pc::DiskEntry PosixDisk::find(const pc::DosPath& path) {
    bool standIn = false;
    const std::string* typed = typedPaths_ != nullptr ? typedPaths_->typedPathFor(path, standIn) : nullptr;
    DosNameLookup found;
    if (typed == nullptr || !findTyped(*typed, standIn, base_, found)) found = lookUpDosName(path, base_);
    pc::DiskEntry entry;
    entry.error = found.error;
    entry.exists = found.exists;
    entry.directory = found.directory;
    entry.where = found.path;
    return entry;
}

pc::DiskFile PosixDisk::open(const pc::DiskEntry& entry, uint8_t access) {
    // The program's own files take the stricter opening, which accepts regular files only.
    if (isProgramFile(entry.where, base_)) {
        RegularOpen opened = openRegularFile(entry.where, openFlags(access));
        return opened.error != 0 ? pc::DiskFile{opened.error, -1} : adopt(opened.descriptor);
    }
    int descriptor = ::open(entry.where.c_str(), openFlags(access));
    return descriptor < 0 ? failedFile(errno) : adopt(descriptor);
}

pc::DiskFile PosixDisk::create(const pc::DiskEntry& entry, bool readOnly) {
    mode_t permissions = readOnly ? ReadOnlyPermissions : NormalPermissions;
    FileReplacements::Started started = replacements_.begin(entry.where, permissions, !readOnly);
    if (started.error != 0) return {started.error, -1};
    // Listed like an opened file, so close() and the destructor treat both kinds alike until they
    // ask replacements_.
    open_.insert(started.descriptor);
    return {0, started.descriptor};
}

pc::DiskFile PosixDisk::adopt(int descriptor) {
    // Needed because POSIX lets a directory be opened for reading.
    if (isDirectory(descriptor)) {  // it became one since the lookup
        ::close(descriptor);
        return {DosErrorAccessDenied, -1};
    }
    open_.insert(descriptor);
    return {0, descriptor};
}

pc::DiskCount PosixDisk::read(int file, uint8_t* buffer, uint16_t count) {
    uint16_t done = 0;
    // POSIX may return less than asked, for instance from a pipe, so reading goes on until the
    // count is reached or the file ends. A short count therefore means the end, or an error after
    // some data.
    while (done < count) {
        ssize_t got = ::read(file, buffer + done, count - done);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            if (done > 0) break;  // what was read counts; the error shows at the next call
            return {dosErrorFromErrno(errno), 0};
        }
        done = uint16_t(done + got);
    }
    return {0, done};
}

pc::DiskCount PosixDisk::write(int file, const uint8_t* buffer, uint16_t count) {
    uint16_t done = 0;
    while (done < count) {
        ssize_t put = ::write(file, buffer + done, count - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            // Marked for every real error, so that close() does not put a damaged file in the old
            // one's place.
            replacements_.markIncomplete(file);
            if (diskIsFull(errno)) break;  // DOS reports a full disk as a short count
            return {dosErrorFromErrno(errno), 0};
        }
        if (put == 0) break;
        done = uint16_t(done + put);
    }
    // Also covers a write that made no progress without reporting an error.
    if (done < count) replacements_.markIncomplete(file);
    return {0, done};
}

uint16_t PosixDisk::seek(int file, uint32_t offset) {
    return lseek(file, off_t(offset), SEEK_SET) < 0 ? dosErrorFromErrno(errno) : 0;
}

uint16_t PosixDisk::truncate(int file) {
    struct stat info;
    // Devices and pipes have no length to set, so the call succeeds and does nothing.
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    off_t position = lseek(file, 0, SEEK_CUR);
    // The length becomes the current position, which may also lie past the end and make the file
    // grow. A full disk is then no error here, as in write().
    if (position < 0 || ftruncate(file, position) != 0) return diskIsFull(errno) ? 0 : dosErrorFromErrno(errno);
    return 0;
}

// Linux frees the descriptor even when close reports an error, so it is
// never retried; an error here means data may not have reached the disk.
uint16_t PosixDisk::close(int file) {
    // Forgotten before closing: the number may soon belong to another file, which the destructor
    // must not close by mistake.
    open_.erase(file);
    if (replacements_.pending(file)) return replacements_.finish(file);
    if (::close(file) != 0 && errno != EINTR) return dosErrorFromErrno(errno);
    return 0;
}

}  // namespace quil::host
