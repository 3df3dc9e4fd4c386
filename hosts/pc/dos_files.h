#pragma once
// The PC's DOS file services (interrupt 21h, functions 3Ch to 42h) over a
// disk backend, with the rules of DOS:
//
// - Handles count from 5 (0 to 4 are the standard devices, not served
//   here) up to 19, so at most 15 files are open at once; one more is
//   error 4, checked before the name. Any other handle is error 6. The
//   lowest free handle is handed out first.
// - Open takes access mode 0 (read), 1 (write) or 2 (read and write) in the
//   low three bits and ignores the sharing bits; any other mode is error
//   12. A missing file is error 2 (an empty name too), a missing directory
//   on the way error 3, a directory error 5. A handle opened for reading
//   refuses writes with error 5, one opened for writing refuses reads.
// - Create makes the file or empties the one there, open for reading and
//   writing; an empty name is error 3, a directory (the root too) error 5.
//   Of the attributes only read-only has a meaning: later opens for
//   writing are refused, the handle that created it still writes.
// - A full disk shows as a short write without an error. A write of 0
//   bytes sets the file's length to the position.
// - Seek is from the start and may pass the end; its answer is the low
//   word of the position.
#include <stdint.h>

#include <array>

#include "machine/machine.h"
#include "pc/disk_backend.h"

namespace quil::pc {

class DosFiles {
public:
    static constexpr uint16_t FirstHandle = 5;
    static constexpr uint16_t HandleLimit = 20;  // handles 5..19
    static constexpr uint16_t AttributeReadOnly = 0x01;

    explicit DosFiles(DiskBackend& disk) : disk_(disk) {}
    DosFiles(const DosFiles&) = delete;
    DosFiles& operator=(const DosFiles&) = delete;

    DosAnswer open(const char* name, uint8_t accessMode);
    DosAnswer create(const char* name, uint16_t attributes);
    DosAnswer read(uint16_t handle, uint8_t* buffer, uint16_t count);
    DosAnswer write(uint16_t handle, const uint8_t* buffer, uint16_t count);
    DosAnswer seek(uint16_t handle, uint32_t offset);
    DosAnswer close(uint16_t handle);

    // Closes every handle (the end of the run).
    void closeAll();
    size_t openHandles() const;

private:
    static constexpr uint8_t AccessWriteOnly = 1;

    struct Handle {
        int file = -1;
        uint8_t access = 0;
    };

    template <typename Service>
    DosAnswer serve(DosCall call, Service service);
    DosAnswer openFile(const char* name, uint8_t accessMode);
    DosAnswer createFile(const char* name, uint16_t attributes);
    DosAnswer adopt(const DiskFile& opened, uint8_t access);
    Handle* handle(uint16_t number);
    int freeHandle() const;

    DiskBackend& disk_;
    std::array<Handle, HandleLimit> handles_{};
};

}  // namespace quil::pc
