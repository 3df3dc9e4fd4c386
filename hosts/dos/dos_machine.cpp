/*
 * Implements the Machine interface by thin forwards to the DOS interrupt and PC hardware
 * functions. What the class adds is the segment for far memory reads, the packing of BIOS
 * registers and the address of the page-slot block. A buffer from pageSlotBlock has to go back
 * through dosReadPageSlot or dosWritePageSlot, which switch DS for the transfer; dosRead and
 * dosWrite take the same number as an offset in the data segment.
 */
#include "dos/dos_machine.h"

#include "dos/dos_calls.h"
#include "dos/pc_hardware.h"

namespace quil::dos {

namespace {
// Segment 0040h is linear address 400h, where the BIOS data area starts.
constexpr uint16_t BiosDataSegment = 0x0040;
}  // namespace

DosAnswer DosMachine::dosOpen(const char* name, uint8_t accessMode) { return openFile(name, accessMode); }
DosAnswer DosMachine::dosCreate(const char* name, uint16_t attributes) { return createFile(name, attributes); }
DosAnswer DosMachine::dosRead(uint16_t handle, uint8_t* buffer, uint16_t count) {
    return readFile(handle, buffer, count);
}
DosAnswer DosMachine::dosWrite(uint16_t handle, const uint8_t* buffer, uint16_t count) {
    return writeFile(handle, buffer, count);
}
DosAnswer DosMachine::dosSeek(uint16_t handle, uint32_t offset) { return seekFromStart(handle, offset); }
DosAnswer DosMachine::dosClose(uint16_t handle) { return closeFile(handle); }
void DosMachine::dosCharOut(uint8_t character) { characterOut(character); }
bool DosMachine::dosDirectInput(uint8_t& character) { return directConsoleInput(character); }
void DosMachine::dosIdle() { releaseTimeSlice(); }
void DosMachine::dosTerminate(uint8_t returnCode) { terminate(returnCode); }
// The PSP is outside the data segment, so the byte is read through FS; an 8-bit offset covers its
// 256 bytes exactly.
uint8_t DosMachine::pspByte(uint8_t offset) { return farByte(pspSegment_, offset); }

// Function 0Fh returns the mode in AL and the column count in AH, so the cast drops the columns:
// AX = 5003h gives mode 3.
uint8_t DosMachine::videoGetMode() { return uint8_t(videoBios(0x0F00, 0, 0, 0)); }
void DosMachine::videoSetMode(uint8_t mode) { videoBios(mode, 0, 0, 0); }
void DosMachine::videoSetCursorShape(uint8_t startLine, uint8_t endLine) {
    // CH takes the start line and CL the end line: 6 and 7 give CX = 0607h.
    videoBios(0x0100, 0, uint16_t(startLine << 8 | endLine), 0);
}

uint8_t DosMachine::biosDataByte(uint16_t offset) { return farByte(BiosDataSegment, offset); }
uint16_t DosMachine::biosDataWord(uint16_t offset) { return farWord(BiosDataSegment, offset); }

void DosMachine::videoStore(uint16_t segment, uint16_t offset, uint16_t cell) { storeFarWord(segment, offset, cell); }
uint16_t DosMachine::videoLoad(uint16_t segment, uint16_t offset) { return farWord(segment, offset); }

// The dos:: qualifier matters here and below: without it the name would find this member, which
// would call itself.
void DosMachine::portOut(uint16_t port, uint8_t value) { dos::portOut(port, value); }
uint8_t DosMachine::portIn(uint16_t port) { return dos::portIn(port); }

void DosMachine::disableInterrupts() { dos::disableInterrupts(); }
void DosMachine::enableInterrupts() { dos::enableInterrupts(); }
void DosMachine::countingLoop(uint16_t iterations) { dos::countingLoop(iterations); }

// The block starts at offset 0 of the segment in GS.
PageSlotBytes DosMachine::pageSlotBlock() { return reinterpret_cast<PageSlotBytes>(uintptr_t(0)); }
DosAnswer DosMachine::dosReadPageSlot(uint16_t handle, PageSlotBytes buffer, uint16_t count) {
    return readFileIntoPageSlots(handle, buffer, count);
}
DosAnswer DosMachine::dosWritePageSlot(uint16_t handle, ConstPageSlotBytes buffer, uint16_t count) {
    return writeFileFromPageSlots(handle, buffer, count);
}

}  // namespace quil::dos
