#pragma once
// How a failed POSIX call shows to the program: the DOS error code that DOS
// would have returned in its place.
#include <stdint.h>

namespace quil::host {

// DOS "general failure", a code the program has no message of its own for:
// it reports it as a full disk. Used for every errno without a closer DOS
// equivalent (an I/O error, no space for a new directory entry, ...).
inline constexpr uint16_t DosErrorGeneralFailure = 0x1F;

// ENOENT is "File not found" (2); a missing or non-directory component on
// the way is "Path not found" (3) and is told apart by the name lookup, not
// here.
uint16_t dosErrorFromErrno(int error);

}  // namespace quil::host
