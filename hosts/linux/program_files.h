#pragma once
// QUIL's own files, QUIL.SET and QUIL.BIN in the current directory, must be
// regular files: one that is a FIFO, a device, a directory, or a link to
// one of these is refused with Access denied before it is opened, so that
// opening it never blocks (a FIFO without a writer) and nothing is ever
// written into a device. A link to a regular file is read and written as
// the file it leads to. Input files are opened wherever the user points.
#include <stdint.h>

#include <string>

namespace quil::host {

// True when `hostPath`, the host name of a DOS name found inside `base`
// (empty: the current directory), is QUIL.SET or QUIL.BIN there, in any
// letter case.
bool isProgramFile(const std::string& hostPath, const std::string& base);

struct RegularOpen {
    uint16_t error;  // 0, or the DOS error code
    int descriptor;  // -1 on error
};

// open(2) of `path` with `flags` (O_CREAT not among them), refusing what is
// not a regular file (Access denied) without waiting for it.
RegularOpen openRegularFile(const std::string& path, int flags);

}  // namespace quil::host
