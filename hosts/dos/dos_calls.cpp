#include "dos/dos_calls.h"

namespace quil::dos {

namespace {

// Offsets within a segment are the low 16 bits of a pointer.
uint16_t offsetOf(const void* pointer) { return uint16_t(uintptr_t(pointer)); }
uint16_t offsetOf(ConstPageSlotBytes pointer) { return uint16_t(uintptr_t(pointer)); }

// One int 21h with AX, BX, CX, DX; the carry flag and AX come back.
DosAnswer call(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    bool carry;
    uint16_t result;
    asm volatile("int $0x21" : "=@ccc"(carry), "=a"(result) : "a"(ax), "b"(bx), "c"(cx), "d"(dx) : "memory");
    return {carry, result};
}

// The same with DS at the page-slot block for the duration of the call.
DosAnswer callWithPageSlotSegment(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    bool carry;
    uint16_t result;
    asm volatile(
        "pushw %%ds\n\t"
        "pushw %%gs\n\t"
        "popw %%ds\n\t"
        "int $0x21\n\t"
        "popw %%ds"
        : "=@ccc"(carry), "=a"(result)
        : "a"(ax), "b"(bx), "c"(cx), "d"(dx)
        : "memory");
    return {carry, result};
}

}  // namespace

DosAnswer openFile(const char* name, uint8_t accessMode) {
    return call(uint16_t(0x3D00 | accessMode), 0, 0, offsetOf(name));
}

DosAnswer createFile(const char* name, uint16_t attributes) { return call(0x3C00, 0, attributes, offsetOf(name)); }

DosAnswer readFile(uint16_t handle, uint8_t* buffer, uint16_t count) {
    return call(0x3F00, handle, count, offsetOf(buffer));
}

DosAnswer writeFile(uint16_t handle, const uint8_t* buffer, uint16_t count) {
    return call(0x4000, handle, count, offsetOf(buffer));
}

DosAnswer readFileIntoPageSlots(uint16_t handle, PageSlotBytes buffer, uint16_t count) {
    return callWithPageSlotSegment(0x3F00, handle, count, offsetOf(buffer));
}

DosAnswer writeFileFromPageSlots(uint16_t handle, ConstPageSlotBytes buffer, uint16_t count) {
    return callWithPageSlotSegment(0x4000, handle, count, offsetOf(buffer));
}

DosAnswer seekFromStart(uint16_t handle, uint32_t offset) {
    bool carry;
    uint16_t result;
    uint16_t high = uint16_t(offset >> 16);
    uint16_t low = uint16_t(offset);
    // DX:AX comes back as the new position; the answer keeps its low word.
    asm volatile("int $0x21"
                 : "=@ccc"(carry), "=a"(result), "+d"(low)
                 : "a"(uint16_t(0x4200)), "b"(handle), "c"(high)
                 : "memory");
    return {carry, result};
}

DosAnswer closeFile(uint16_t handle) { return call(0x3E00, handle, 0, 0); }

void characterOut(uint8_t character) {
    // AL comes back changed.
    uint16_t ax = 0x0200;
    asm volatile("int $0x21" : "+a"(ax) : "d"(uint16_t(character)) : "memory");
}

bool directConsoleInput(uint8_t& character) {
    bool none;
    uint16_t ax = 0x0600;
    asm volatile("int $0x21" : "=@ccz"(none), "+a"(ax) : "d"(uint16_t(0x00FF)) : "memory");
    character = uint8_t(ax);
    return !none;
}

void terminate(uint8_t returnCode) {
    asm volatile("int $0x21" : : "a"(uint16_t(0x4C00 | returnCode)) : "memory");
    __builtin_unreachable();
}

}  // namespace quil::dos
