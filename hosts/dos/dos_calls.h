#pragma once
// The DOS services (interrupt 21h) QUIL uses, one function each, with the
// registers DOS expects. Names and buffers are offsets in the data segment
// (DS); the page-slot calls hand DOS the block's segment (GS) instead.
#include <stdint.h>
#include "machine/machine.h"

namespace quil::dos {

DosAnswer openFile(const char* name, uint8_t accessMode);                     // 3Dh
DosAnswer createFile(const char* name, uint16_t attributes);                  // 3Ch
DosAnswer readFile(uint16_t handle, uint8_t* buffer, uint16_t count);         // 3Fh
DosAnswer writeFile(uint16_t handle, const uint8_t* buffer, uint16_t count);  // 40h
DosAnswer readFileIntoPageSlots(uint16_t handle, PageSlotBytes buffer, uint16_t count);
DosAnswer writeFileFromPageSlots(uint16_t handle, ConstPageSlotBytes buffer, uint16_t count);
DosAnswer seekFromStart(uint16_t handle, uint32_t offset);  // 42h, AL = 0
DosAnswer closeFile(uint16_t handle);                       // 3Eh
void characterOut(uint8_t character);                       // 02h
bool directConsoleInput(uint8_t& character);                // 06h, DL = FFh
[[noreturn]] void terminate(uint8_t returnCode);            // 4Ch

}  // namespace quil::dos
