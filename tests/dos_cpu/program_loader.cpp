/*
 * Builds the memory and register state a DOS program starts with. loadProgram first checks in
 * 16-byte paragraphs whether the program fits, and on failure returns before it changes the
 * processor or `loaded`. Then writePsp lays down the prefix and the environment, the module is
 * copied in and relocated in place, and the registers are set. CS:IP goes back in `loaded`, not
 * into the processor, so the caller has to start execution there.
 */
#include "program_loader.h"

#include <algorithm>

namespace quil::dos_cpu {

namespace {

constexpr uint32_t PspParagraphs = 0x10;
// The environment: no variables, then the program's own name.
constexpr uint16_t EnvironmentSegment = 0x0F00;
constexpr char EnvironmentBlock[] = "\0\x01\0C:\\QUIL.EXE";

uint32_t linear(uint16_t segment, uint16_t offset) { return uint32_t(segment) * 16 + offset; }

void writePsp(RealModeCpu& cpu, uint16_t psp, uint16_t memoryEnd, const uint8_t (&pspTail)[0x80]) {
    uint8_t prefix[0x100] = {};
    prefix[0] = 0xCD;  // int 20h
    prefix[1] = 0x20;
    prefix[2] = uint8_t(memoryEnd);
    prefix[3] = uint8_t(memoryEnd >> 8);
    prefix[0x2C] = uint8_t(EnvironmentSegment);
    prefix[0x2D] = uint8_t(EnvironmentSegment >> 8);
    // Two empty file control blocks, as DOS leaves them for words that are
    // no file names.
    std::fill(prefix + 0x5D, prefix + 0x68, uint8_t(' '));
    std::fill(prefix + 0x6D, prefix + 0x78, uint8_t(' '));
    std::copy(pspTail, pspTail + 0x80, prefix + 0x80);
    cpu.writeBlock(linear(psp, 0), prefix, sizeof prefix);
    // sizeof counts the literal's closing zero, which ends the program's name in memory.
    cpu.writeBlock(linear(EnvironmentSegment, 0), reinterpret_cast<const uint8_t*>(EnvironmentBlock),
                   sizeof EnvironmentBlock);
}

}  // namespace

bool loadProgram(RealModeCpu& cpu, const MzExecutable& executable, const uint8_t (&pspTail)[0x80], uint16_t pspSegment,
                 LoadedProgram& loaded, std::string& error) {
    const uint32_t available = ConventionalMemoryEnd > pspSegment ? ConventionalMemoryEnd - pspSegment : 0;
    const uint32_t needed = PspParagraphs + executable.moduleParagraphs() + executable.minParagraphs;
    if (needed > available) {
        error =
            "the program needs " + std::to_string(needed) + " paragraphs, " + std::to_string(available) + " are free";
        return false;
    }
    // The sum is 32 bits wide, so a header asking for FFFFh paragraphs doesn't wrap; with the PSP
    // at 1000h the minimum below then cuts it to 9000h, and memoryEnd is A000h.
    const uint32_t wanted = PspParagraphs + executable.moduleParagraphs() + executable.maxParagraphs;
    loaded = {};
    loaded.pspSegment = pspSegment;
    loaded.loadSegment = uint16_t(pspSegment + PspParagraphs);
    loaded.memoryEnd = uint16_t(pspSegment + std::min(available, wanted));

    writePsp(cpu, pspSegment, loaded.memoryEnd, pspTail);
    cpu.writeBlock(linear(loaded.loadSegment, 0), executable.module.data(), executable.module.size());
    // Needs the module in memory already, as each fix-up adds to the word stored there. With the
    // PSP at 1000h the load segment is 1010h, so a stored 0005h becomes 1015h.
    for (const SegmentFixup& fixup : executable.fixups) {
        const uint32_t at = linear(uint16_t(loaded.loadSegment + fixup.segment), fixup.offset);
        cpu.writeWord(at, uint16_t(cpu.readWord(at) + loaded.loadSegment));
    }

    loaded.cs = uint16_t(loaded.loadSegment + executable.cs);
    loaded.ip = executable.ip;
    cpu.setReg(Reg::SS, uint16_t(loaded.loadSegment + executable.ss));
    cpu.setReg(Reg::SP, executable.sp);
    cpu.setReg(Reg::DS, pspSegment);
    cpu.setReg(Reg::ES, pspSegment);
    for (Reg reg : {Reg::AX, Reg::BX, Reg::CX, Reg::DX, Reg::SI, Reg::DI, Reg::BP}) cpu.setReg(reg, 0);
    cpu.setReg(Reg::Flags, 0x0202);  // interrupts enabled
    return true;
}

}  // namespace quil::dos_cpu
