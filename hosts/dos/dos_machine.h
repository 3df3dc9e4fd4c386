/*
 * Puts the program's whole view of the PC behind one object. Apart from the PSP segment it holds
 * no state: open files, the video mode and the interrupt flag live in DOS and the hardware, so a
 * second instance would act on the same ones. Page-slot buffers have their own pointer types
 * because their offsets count from a different segment.
 */
#pragma once
// The Machine over the real PC: DOS, the BIOS, video memory and the ports,
// called directly. The page-slot block is the 32 KB just above the data
// segment, which the startup points GS at.
#include <stdint.h>
#include "machine/machine.h"

namespace quil::dos {

// quil_dos_main builds it in bss storage and passes it to the program by reference, so it has to
// exist before the program is constructed.
class DosMachine final : public Machine {
public:
    explicit DosMachine(uint16_t pspSegment) : pspSegment_(pspSegment) {}

    DosAnswer dosOpen(const char* name, uint8_t accessMode) override;
    DosAnswer dosCreate(const char* name, uint16_t attributes) override;
    DosAnswer dosRead(uint16_t handle, uint8_t* buffer, uint16_t count) override;
    DosAnswer dosWrite(uint16_t handle, const uint8_t* buffer, uint16_t count) override;
    DosAnswer dosSeek(uint16_t handle, uint32_t offset) override;
    DosAnswer dosClose(uint16_t handle) override;
    void dosCharOut(uint8_t character) override;
    bool dosDirectInput(uint8_t& character) override;
    void dosIdle() override;
    [[noreturn]] void dosTerminate(uint8_t returnCode) override;
    uint8_t pspByte(uint8_t offset) override;

    uint8_t videoGetMode() override;
    void videoSetMode(uint8_t mode) override;
    void videoSetCursorShape(uint8_t startLine, uint8_t endLine) override;

    uint8_t biosDataByte(uint16_t offset) override;
    uint16_t biosDataWord(uint16_t offset) override;

    void videoStore(uint16_t segment, uint16_t offset, uint16_t cell) override;
    uint16_t videoLoad(uint16_t segment, uint16_t offset) override;

    void portOut(uint16_t port, uint8_t value) override;
    uint8_t portIn(uint16_t port) override;

    // The flag has no nesting count: one enableInterrupts undoes several disableInterrupts calls.
    void disableInterrupts() override;
    void enableInterrupts() override;
    void countingLoop(uint16_t iterations) override;

    // Returns offset 0, a usable address in the block's segment, so the result must not be tested
    // as a null pointer.
    PageSlotBytes pageSlotBlock() override;
    DosAnswer dosReadPageSlot(uint16_t handle, PageSlotBytes buffer, uint16_t count) override;
    DosAnswer dosWritePageSlot(uint16_t handle, ConstPageSlotBytes buffer, uint16_t count) override;

private:
    uint16_t pspSegment_;
};

}  // namespace quil::dos
