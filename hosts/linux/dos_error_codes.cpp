/*
 * Translates errno values through one switch in which several POSIX errors share a DOS code.
 */
#include "linux/dos_error_codes.h"

#include <errno.h>

#include "machine/machine.h"

namespace quil::host {

uint16_t dosErrorFromErrno(int error) {
    switch (error) {
    case ENOENT: return DosErrorFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return DosErrorPathNotFound;
    // The per-process and the system-wide descriptor limits both look like DOS running out of
    // handles.
    case EMFILE:
    case ENFILE: return DosErrorNoHandles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EBUSY: return DosErrorAccessDenied;
    case EBADF: return DosErrorInvalidHandle;
    default: return DosErrorGeneralFailure;
    }
}

}  // namespace quil::host
