#pragma once
// The machine layer: exactly the services a PC under DOS offers the program.
// The core sees nothing else of the computer it runs on; each host (the
// simulated PC, Linux, DOS) implements this interface by imitating the PC.
#include <stdint.h>
#include <stddef.h>

namespace quil {

// What a DOS call hands back: the carry flag and AX. On success `value` is
// the call's result (a handle, a byte count, a position), on failure the DOS
// error code.
struct DosAnswer {
    bool failed;
    uint16_t value;
};

// Access modes of DOS open (function 3Dh).
inline constexpr uint8_t DosAccessReadOnly = 0;
inline constexpr uint8_t DosAccessReadWrite = 2;

// DOS error codes the program meets by name.
inline constexpr uint16_t DosErrorFileNotFound = 2;
inline constexpr uint16_t DosErrorPathNotFound = 3;
inline constexpr uint16_t DosErrorNoHandles = 4;
inline constexpr uint16_t DosErrorAccessDenied = 5;
inline constexpr uint16_t DosErrorInvalidHandle = 6;
inline constexpr uint16_t DosErrorInvalidAccess = 12;

// Segments of text video memory.
inline constexpr uint16_t VideoSegmentColour = 0xB800;
inline constexpr uint16_t VideoSegmentMono = 0xB000;

// Size of the memory block that holds the four page slots.
inline constexpr size_t PageSlotBlockSize = 32768;

// Memory of the page-slot block. On DOS the block lies outside the
// program's 64 KB data segment and the compiler reaches it through the GS
// register (the DOS build defines QUIL_PAGE_SLOTS_VIA_GS); everywhere else
// it is ordinary memory.
#if defined(QUIL_PAGE_SLOTS_VIA_GS)
#define QUIL_PAGE_SLOT_MEMORY __attribute__((address_space(256)))
#else
#define QUIL_PAGE_SLOT_MEMORY
#endif
using PageSlotBytes = uint8_t QUIL_PAGE_SLOT_MEMORY*;
using ConstPageSlotBytes = const uint8_t QUIL_PAGE_SLOT_MEMORY*;

class Machine {
public:
    // --- DOS, interrupt 21h ---
    // 3Dh: open an existing file; the answer's value is the handle.
    virtual DosAnswer dosOpen(const char* name, uint8_t accessMode) = 0;
    // 3Ch: create (or truncate) a file with the given attributes; value is the handle.
    virtual DosAnswer dosCreate(const char* name, uint16_t attributes) = 0;
    // 3Fh: read up to `count` bytes; value is the number read (0 at end of file).
    virtual DosAnswer dosRead(uint16_t handle, uint8_t* buffer, uint16_t count) = 0;
    // 40h: write `count` bytes; value is the number written (short on a full disk).
    virtual DosAnswer dosWrite(uint16_t handle, const uint8_t* buffer, uint16_t count) = 0;
    // 42h with AL = 0: move the file pointer to `offset` from the start.
    virtual DosAnswer dosSeek(uint16_t handle, uint32_t offset) = 0;
    // 3Eh: close a handle.
    virtual DosAnswer dosClose(uint16_t handle) = 0;
    // 02h: one character to standard output.
    virtual void dosCharOut(uint8_t character) = 0;
    // 06h with DL = 0FFh: direct console input without waiting and without
    // echo. Returns false when no character is waiting; an extended key is
    // delivered as 0x00 and, at the next call, its scan code.
    virtual bool dosDirectInput(uint8_t& character) = 0;
    // Interrupt 2Fh, AX = 1680h: give up the rest of the time slice while
    // the program waits for a key (a multitasking host may sleep here).
    virtual void dosIdle() = 0;
    // 4Ch: end the process with a return code. Never returns.
    [[noreturn]] virtual void dosTerminate(uint8_t returnCode) = 0;
    // A byte of the program segment prefix: 80h is the length of the
    // command tail, 81h onwards its bytes (ended by CR).
    virtual uint8_t pspByte(uint8_t offset) = 0;

    // --- Video BIOS, interrupt 10h ---
    virtual uint8_t videoGetMode() = 0;                                        // 0Fh
    virtual void videoSetMode(uint8_t mode) = 0;                               // 00h
    virtual void videoSetCursorShape(uint8_t startLine, uint8_t endLine) = 0;  // 01h

    // --- BIOS data area, segment 0040h ---
    virtual uint8_t biosDataByte(uint16_t offset) = 0;
    virtual uint16_t biosDataWord(uint16_t offset) = 0;

    // --- Text video memory: one 16-bit cell (attribute high, character low) ---
    virtual void videoStore(uint16_t segment, uint16_t offset, uint16_t cell) = 0;
    virtual uint16_t videoLoad(uint16_t segment, uint16_t offset) = 0;

    // --- I/O ports ---
    virtual void portOut(uint16_t port, uint8_t value) = 0;
    virtual uint8_t portIn(uint16_t port) = 0;

    // --- Processor ---
    virtual void disableInterrupts() = 0;
    virtual void enableInterrupts() = 0;
    // The empty counting loop, run `iterations` times (0 counts as 65536,
    // as a LOOP instruction with CX = 0 does).
    virtual void countingLoop(uint16_t iterations) = 0;

    // --- Memory ---
    // The 32768-byte block of the four page slots, outside the program's data.
    virtual PageSlotBytes pageSlotBlock() = 0;
    // 3Fh and 40h with the buffer inside the page-slot block (on DOS, DS
    // then holds the block's segment for the call).
    virtual DosAnswer dosReadPageSlot(uint16_t handle, PageSlotBytes buffer, uint16_t count) = 0;
    virtual DosAnswer dosWritePageSlot(uint16_t handle, ConstPageSlotBytes buffer, uint16_t count) = 0;

protected:
    ~Machine() = default;
};

}  // namespace quil
