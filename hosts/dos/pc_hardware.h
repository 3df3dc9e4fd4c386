#pragma once
// The PC below DOS: the video BIOS (interrupt 10h), the multiplex idle call
// (interrupt 2Fh), memory outside the data segment (reached through FS),
// I/O ports, the interrupt flag and the counting loop.
#include <stdint.h>

namespace quil::dos {

// int 10h with AX, BX, CX, DX; AX comes back. The BIOS may change BP and
// the upper halves of the 32-bit registers, so all of them are given up.
uint16_t videoBios(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx);
// int 2Fh, AX = 1680h: release the time slice (no effect without a multitasker).
void releaseTimeSlice();

uint8_t farByte(uint16_t segment, uint16_t offset);
uint16_t farWord(uint16_t segment, uint16_t offset);
void storeFarWord(uint16_t segment, uint16_t offset, uint16_t value);

inline void portOut(uint16_t port, uint8_t value) { asm volatile("outb %0, %1" : : "a"(value), "Nd"(port) : "memory"); }
inline uint8_t portIn(uint16_t port) {
    uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port) : "memory");
    return value;
}
inline void disableInterrupts() { asm volatile("cli" : : : "memory"); }
inline void enableInterrupts() { asm volatile("sti" : : : "memory"); }
// LOOP with CX = iterations (0 runs 65536 times).
inline void countingLoop(uint16_t iterations) { asm volatile("1: loop 1b" : "+c"(iterations) : : "memory"); }

}  // namespace quil::dos
