#pragma once
// Finds the host file a DOS name means, the way DOS would: one path
// component at a time, taking the exact name when it exists and otherwise
// the entry whose name matches when letter case is ignored (so PROG.HEX
// finds prog.hex, and QUIL.SET finds quil.set). The name comes taken apart
// (pc/dos_path.h): one from the root is absolute, any other is found inside
// `base` (the current directory when empty); a name that must be a
// directory and is not one is error 3. When several entries match in
// different cases,
// the one first in byte order is taken, so the choice never changes between
// runs.
#include <stdint.h>

#include <string>

#include "pc/dos_path.h"

namespace quil::host {

struct DosNameLookup {
    // 0, or the DOS error met on the way: 3 for a directory component that
    // is missing or is not a directory, else the errno's DOS code.
    uint16_t error = 0;
    // The host path of the last component: the entry found, or, when it is
    // missing, the name as given inside the directory found.
    std::string path;
    bool exists = false;
    bool directory = false;
};

DosNameLookup lookUpDosName(const pc::DosPath& name, const std::string& base = "");

// Whether two names are the same to DOS: equal but for the case of A to Z.
bool sameDosName(const char* a, const std::string& b);

}  // namespace quil::host
