/*
 * Recognises two fixed file names directly inside a base directory, and opens a path only when it
 * leads to a regular file. The caller gets either an open descriptor, which is then its own to
 * close, or -1 with a DOS error code.
 */
#include "linux/program_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "linux/dos_error_codes.h"
#include "linux/dos_name_lookup.h"
#include "machine/machine.h"

namespace quil::host {

namespace {

const char* const ProgramFileNames[] = {"QUIL.SET", "QUIL.BIN"};

}  // namespace

bool isProgramFile(const std::string& hostPath, const std::string& base) {
    std::string name = hostPath;
    if (!base.empty()) {
        // The slash ends the match at a whole directory name: base "/a/b" must not accept
        // "/a/bc/QUIL.SET".
        std::string prefix = base.back() == '/' ? base : base + '/';
        if (name.compare(0, prefix.size(), prefix) != 0) return false;
        name.erase(0, prefix.size());
    }
    if (name.compare(0, 2, "./") == 0) name.erase(0, 2);
    if (name.find('/') != std::string::npos) return false;
    for (const char* own : ProgramFileNames) {
        if (sameDosName(own, name)) return true;
    }
    return false;
}

RegularOpen openRegularFile(const std::string& path, int flags) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return {dosErrorFromErrno(errno), -1};
    if (!S_ISREG(info.st_mode)) return {DosErrorAccessDenied, -1};
    // O_NONBLOCK in case it changed into a FIFO since: the open returns at
    // once and the check below refuses it.
    int descriptor = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return {dosErrorFromErrno(errno), -1};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return {DosErrorAccessDenied, -1};
    }
    // O_NONBLOCK was only for the open; it is cleared here even when the caller passed it in
    // `flags`.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return {0, descriptor};
}

}  // namespace quil::host
