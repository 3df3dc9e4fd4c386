#pragma once
// Finds the host file a DOS name means, the way DOS would: one path
// component at a time, taking the exact name when it exists and otherwise
// the entry whose name matches when letter case is ignored (so PROG.HEX
// finds prog.hex, and QUIL.SET finds quil.set). "/" and "\" both separate
// components; a name that starts with one is absolute, any other relative
// to the current directory; empty components are skipped, a name that ends
// in a separator must name a directory, and a leading drive ("C:") is
// ignored. When several entries match in different cases,
// the one first in byte order is taken, so the choice never changes between
// runs.
#include <stdint.h>

#include <string>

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

DosNameLookup lookUpDosName(const char* name);

}  // namespace quil::host
