/*
 * Walks a DOS name from the root or the base down to its last component, handing the directory
 * found at each step to the next. Each component is tried by its exact name and, only if that is
 * missing, by a listing of the directory. A name without components stands for the starting
 * directory itself.
 */
#include "linux/dos_name_lookup.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include <vector>

#include "linux/dos_error_codes.h"
#include "machine/machine.h"

namespace quil::host {

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string join(const std::string& directory, const std::string& entry) {
    if (directory.empty()) return entry;
    if (directory.back() == '/') return directory + entry;
    return directory + '/' + entry;
}

// The entry of `directory` whose name equals `wanted` but for letter case;
// empty when there is none (or the directory cannot be listed).
std::string findIgnoringCase(const std::string& directory, const std::string& wanted) {
    // An empty directory means the current one, which opendir needs spelled as a dot, while join
    // adds no prefix for it.
    DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
    if (listing == nullptr) return {};
    std::string best;
    while (const dirent* entry = readdir(listing)) {
        // readdir promises no order, so the smallest name is kept: of prog.hex and PROG.HEX the
        // latter wins, as P (50h) sorts before p (70h).
        if (sameDosName(entry->d_name, wanted) && (best.empty() || best.compare(entry->d_name) > 0))
            best = entry->d_name;
    }
    closedir(listing);
    return best;
}

// stat() of `directory`/`component`, trying the name in another case when
// the exact one is missing. On success `path` names the entry found.
int statComponent(const std::string& directory, const std::string& component, std::string& path, struct stat& info) {
    path = join(directory, component);
    if (stat(path.c_str(), &info) == 0) return 0;
    // Only a missing name is worth a listing; any other errno goes back as it is.
    if (errno != ENOENT || component == "." || component == "..") return errno;
    std::string match = findIgnoringCase(directory, component);
    if (match.empty()) return ENOENT;
    path = join(directory, match);
    return stat(path.c_str(), &info) == 0 ? 0 : errno;
}

}  // namespace

DosNameLookup lookUpDosName(const pc::DosPath& name, const std::string& base) {
    DosNameLookup result;
    const std::vector<std::string>& parts = name.components;
    std::string directory = name.fromRoot ? "/" : base;
    bool directoryWanted = name.directoryWanted;
    if (parts.empty()) {
        result.path = directory.empty() ? "." : directory;
        result.exists = result.directory = true;
        return result;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        struct stat info;
        std::string path;
        int failure = statComponent(directory, parts[i], path, info);
        // A missing last component is no error: path tells where it would be, and exists stays
        // false.
        if (failure == ENOENT && last && !directoryWanted) {
            result.path = path;
            return result;
        }
        // S_ISDIR is asked only after a successful stat, since info is not filled in otherwise.
        bool notADirectory = failure == 0 && (!last || directoryWanted) && !S_ISDIR(info.st_mode);
        if (failure == ENOENT || failure == ENOTDIR || notADirectory) {
            result.error = DosErrorPathNotFound;
            return result;
        }
        if (failure != 0) {
            result.error = dosErrorFromErrno(failure);
            return result;
        }
        if (last) {
            result.path = path;
            result.exists = true;
            result.directory = S_ISDIR(info.st_mode);
        }
        directory = path;
    }
    return result;
}

bool sameDosName(const char* a, const std::string& b) {
    size_t i = 0;
    for (; a[i] != 0 && i < b.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    // Both must end together: PROG against PROG.HEX stops at i = 4 with one name left over, so
    // they differ.
    return a[i] == 0 && i == b.size();
}

}  // namespace quil::host
