#include "linux/file_replacement.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "linux/dos_error_codes.h"
#include "linux/dos_name_lookup.h"
#include "machine/machine.h"

namespace quil::host {

namespace {

constexpr const char* ReplacementSuffix = ".quil-new";

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What is at `path` may be replaced: nothing, a regular file, or a link to
// one (or to nothing). 0 or the DOS error code.
uint16_t checkReplaceable(const std::string& path, struct stat& old, bool& oldIsFile) {
    oldIsFile = false;
    if (lstat(path.c_str(), &old) != 0) return errno == ENOENT ? 0 : dosErrorFromErrno(errno);
    if (S_ISLNK(old.st_mode)) {
        struct stat target;
        if (stat(path.c_str(), &target) != 0) return errno == ENOENT ? 0 : dosErrorFromErrno(errno);
        return S_ISREG(target.st_mode) ? 0 : DosErrorAccessDenied;
    }
    if (!S_ISREG(old.st_mode)) return DosErrorAccessDenied;
    // Creating over a file in place needs the right to write it.
    if (access(path.c_str(), W_OK) != 0) return dosErrorFromErrno(errno);
    oldIsFile = true;
    return 0;
}

void syncDirectory(const std::string& path) {
    int directory = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return;
    fsync(directory);  // the rename reaches the disk too; not every file system can
    ::close(directory);
}

}  // namespace

std::string replacementNameFor(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return directory + "." + name + ReplacementSuffix;
}

FileReplacements::Started FileReplacements::begin(const std::string& given, mode_t permissions,
                                                  bool keepOldPermissions) {
    const std::string path = nameBeingReplaced(given);
    struct stat old;
    bool oldIsFile = false;
    if (uint16_t error = checkReplaceable(path, old, oldIsFile)) return {error, -1};
    std::string temporary = unusedTemporaryName(path);
    unlink(temporary.c_str());  // left by a run that was killed, or whatever else took the name
    int descriptor =
        ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, permissions);
    if (descriptor < 0) return {dosErrorFromErrno(errno), -1};
    if (keepOldPermissions && oldIsFile) fchmod(descriptor, old.st_mode & 07777);
    pending_[descriptor] = Pending{path, temporary};
    return {0, descriptor};
}

// A file being created has no name on the disk yet, so a second create of
// it in another letter case would not find it there: it takes the name of
// the first, as it would once that one is in place.
std::string FileReplacements::nameBeingReplaced(const std::string& path) const {
    for (const auto& entry : pending_) {
        const std::string& other = entry.second.path;
        if (directoryOf(other) == directoryOf(path) && sameDosName(nameOf(other).c_str(), nameOf(path))) return other;
    }
    return path;
}

// The usual temporary name, unless a replacement of the same file is
// already under way in this run: then one with a number.
std::string FileReplacements::unusedTemporaryName(const std::string& path) const {
    std::string base = replacementNameFor(path);
    std::string name = base;
    for (unsigned n = 2; inUse(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

bool FileReplacements::inUse(const std::string& temporary) const {
    for (const auto& entry : pending_) {
        if (entry.second.temporary == temporary) return true;
    }
    return false;
}

void FileReplacements::markIncomplete(int descriptor) {
    auto found = pending_.find(descriptor);
    if (found != pending_.end()) found->second.incomplete = true;
}

uint16_t FileReplacements::finish(int descriptor) {
    auto found = pending_.find(descriptor);
    if (found == pending_.end()) return DosErrorInvalidHandle;
    if (found->second.incomplete) return drop(descriptor, 0);
    if (fsync(descriptor) != 0 && errno != EINVAL) return drop(descriptor, dosErrorFromErrno(errno));
    Pending done = found->second;
    pending_.erase(found);
    if (::close(descriptor) != 0 && errno != EINTR) {
        int error = errno;
        unlink(done.temporary.c_str());
        return dosErrorFromErrno(error);
    }
    if (rename(done.temporary.c_str(), done.path.c_str()) != 0) {
        int error = errno;
        unlink(done.temporary.c_str());
        return dosErrorFromErrno(error);
    }
    syncDirectory(done.path);
    return 0;
}

void FileReplacements::abandonAll() {
    while (!pending_.empty()) drop(pending_.begin()->first, 0);
}

uint16_t FileReplacements::drop(int descriptor, uint16_t error) {
    auto found = pending_.find(descriptor);
    ::close(descriptor);
    unlink(found->second.temporary.c_str());
    pending_.erase(found);
    return error;
}

}  // namespace quil::host
