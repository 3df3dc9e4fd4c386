#pragma once
// A DOS file name taken apart the way DOS reads it: an optional drive
// ("C:", ignored: there is one disk), "\" or "/" between components, a
// leading separator for a name from the root, a trailing one for a name
// that must be a directory. Empty components ("A\\B") are skipped; "." and
// ".." stay for the disk to resolve.
#include <string>
#include <vector>

namespace quil::pc {

struct DosPath {
    std::vector<std::string> components;
    bool fromRoot = false;
    bool directoryWanted = false;
};

DosPath parseDosPath(const char* name);

}  // namespace quil::pc
