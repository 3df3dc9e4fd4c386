// QUIL.EXE: the startup code calls quil_dos_main with the PSP segment once
// the segments, the stack and the bss are ready. The machine and the
// program live in the bss and are built here, not by static constructors.
#include <stddef.h>
#include <stdint.h>

#include "dos/dos_machine.h"
#include "shell/program.h"

// Placement new, which the freestanding build has no header for.
inline void* operator new(size_t, void* place) noexcept { return place; }

namespace {

alignas(quil::dos::DosMachine) unsigned char machineStorage[sizeof(quil::dos::DosMachine)];
alignas(quil::Program) unsigned char programStorage[sizeof(quil::Program)];

}  // namespace

extern "C" [[noreturn]] void quil_dos_main(uint16_t pspSegment) {
    auto* machine = new (machineStorage) quil::dos::DosMachine(pspSegment);
    auto* program = new (programStorage) quil::Program(*machine);
    program->run();
}
