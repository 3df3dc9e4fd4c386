#pragma once
// Loads an MZ executable into the processor's memory as DOS does: a
// program segment prefix (PSP) with the command tail at `pspSegment`, the
// load module right after it with its segment fix-ups applied, and the
// registers DOS hands the program (CS:IP and SS:SP from the header, DS and
// ES at the PSP). The program gets the memory up to the end of
// conventional memory (segment A000h), or less when its header asks for
// less; PSP offset 2 holds the segment just past what it got.
//
// The PSP lies at segment 1000h or above, so that no offset within the
// program's segments can be mistaken for a linear address.
#include <cstdint>
#include <string>

#include "mz_executable.h"
#include "real_mode_cpu.h"

namespace quil::dos_cpu {

inline constexpr uint16_t DefaultPspSegment = 0x1000;
inline constexpr uint16_t ConventionalMemoryEnd = 0xA000;

struct LoadedProgram {
    uint16_t pspSegment = 0;
    uint16_t loadSegment = 0;
    uint16_t memoryEnd = 0;  // first segment past the program's memory
    uint16_t cs = 0, ip = 0;
};

// `pspTail` holds PSP bytes 80h to FFh (the tail's length, its text, CR).
// False with `error` when the program does not fit below A000h.
bool loadProgram(RealModeCpu& cpu, const MzExecutable& executable, const uint8_t (&pspTail)[0x80], uint16_t pspSegment,
                 LoadedProgram& loaded, std::string& error);

}  // namespace quil::dos_cpu
