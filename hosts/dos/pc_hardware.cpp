/*
 * Issues the BIOS and multiplex interrupts and accesses memory by segment and offset. The far
 * accesses load FS afresh on every call, so none relies on what an earlier one left there, and FS
 * is not preserved for the caller.
 */
#include "dos/pc_hardware.h"

namespace quil::dos {

namespace {

// A BIOS or resident handler may leave any 32-bit register changed, BP
// included: only AX's result is kept.
template <uint8_t Vector>
uint16_t interruptTrustingNothing(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    uint32_t eax = ax, ebx = bx, ecx = cx, edx = dx;
    // EBP is saved by hand because the compiler may use it as the frame pointer and then refuses
    // it in the clobber list.
    asm volatile(
        "pushl %%ebp\n\t"
        "int %4\n\t"
        "popl %%ebp"
        : "+a"(eax), "+b"(ebx), "+c"(ecx), "+d"(edx)
        : "i"(Vector)
        : "esi", "edi", "memory", "cc");
    return uint16_t(eax);
}

}  // namespace

uint16_t videoBios(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    return interruptTrustingNothing<0x10>(ax, bx, cx, dx);
}

void releaseTimeSlice() { interruptTrustingNothing<0x2F>(0x1680, 0, 0, 0); }

uint8_t farByte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    // The offset is zero-extended because a 32-bit register addresses the memory; stray upper bits
    // would point beyond the 64 KB segment.
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(uint32_t(offset))
                 : "memory");
    return value;
}

uint16_t farWord(uint16_t segment, uint16_t offset) {
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%k2), %0"
                 : "=r"(value)
                 : "r"(segment), "r"(uint32_t(offset))
                 : "memory");
    return value;
}

void storeFarWord(uint16_t segment, uint16_t offset, uint16_t value) {
    asm volatile("movw %w0, %%fs\n\tmovw %w2, %%fs:(%k1)"
                 :
                 : "r"(segment), "r"(uint32_t(offset)), "r"(value)
                 : "memory");
}

}  // namespace quil::dos
