/*
 * Runs 16-bit code in a Unicorn engine over one mapped megabyte and turns the engine's C callbacks
 * into calls on a CpuEvents. The constructor opens the engine, maps the memory and adds the hooks,
 * each with the object itself as user data, which is how the static callbacks find their way back
 * to it. Register and memory access goes through check(), so an engine error becomes an exception.
 * run() blocks until stop() is called or Unicorn gives up.
 */
#include "real_mode_cpu.h"

#include <unicorn/unicorn.h>

#include <stdexcept>

#include "hex_text.h"

namespace quil::dos_cpu {

namespace {

// Flags, ECX and EIP name 32-bit registers here, which is why reg() leaves those three unmasked.
int unicornRegister(Reg which) {
    switch (which) {
    case Reg::AX: return UC_X86_REG_AX;
    case Reg::BX: return UC_X86_REG_BX;
    case Reg::CX: return UC_X86_REG_CX;
    case Reg::DX: return UC_X86_REG_DX;
    case Reg::SI: return UC_X86_REG_SI;
    case Reg::DI: return UC_X86_REG_DI;
    case Reg::BP: return UC_X86_REG_BP;
    case Reg::SP: return UC_X86_REG_SP;
    case Reg::CS: return UC_X86_REG_CS;
    case Reg::DS: return UC_X86_REG_DS;
    case Reg::ES: return UC_X86_REG_ES;
    case Reg::SS: return UC_X86_REG_SS;
    case Reg::IP: return UC_X86_REG_IP;
    case Reg::Flags: return UC_X86_REG_EFLAGS;
    case Reg::ECX: return UC_X86_REG_ECX;
    case Reg::EIP: return UC_X86_REG_EIP;
    }
    return UC_X86_REG_INVALID;
}

void check(uc_err error, const char* what) {
    if (error != UC_ERR_OK) throw std::runtime_error(std::string("unicorn: ") + what + ": " + uc_strerror(error));
}

std::string hex(uint64_t value) { return hexText(value, 4); }

}  // namespace

// Nested in the class to reach its private members. addHook() takes the callbacks as void
// pointers, so the compiler cannot check them: each signature has to match what Unicorn calls for
// that hook type.
struct RealModeCpu::Hooks {
    static void code(uc_engine*, uint64_t address, uint32_t, void* self) {
        auto& cpu = *static_cast<RealModeCpu*>(self);
        ++cpu.instructions_;
        cpu.events_.instruction(uint32_t(address));
    }
    static void interrupt(uc_engine*, uint32_t number, void* self) {
        static_cast<RealModeCpu*>(self)->events_.interrupt(uint8_t(number));
    }
    static uint32_t in(uc_engine*, uint32_t port, int size, void* self) {
        return static_cast<RealModeCpu*>(self)->events_.portIn(uint16_t(port), size);
    }
    static void out(uc_engine*, uint32_t port, int size, uint32_t value, void* self) {
        static_cast<RealModeCpu*>(self)->events_.portOut(uint16_t(port), size, value);
    }
    static bool badMemory(uc_engine*, uc_mem_type type, uint64_t address, int size, int64_t, void* self) {
        // The hook covers unmapped fetches, writes and reads, so what is neither of the first two
        // is a read.
        const char* kind = type == UC_MEM_FETCH_UNMAPPED ? "fetch" : type == UC_MEM_WRITE_UNMAPPED ? "write" : "read";
        static_cast<RealModeCpu*>(self)->events_.fault(std::string(kind) + " of " + std::to_string(size) +
                                                       " bytes outside the first megabyte at " + hex(address));
        // False tells Unicorn that the access was not put right, so the emulation ends with an
        // error, whose text run() returns.
        return false;
    }
    static bool badInstruction(uc_engine*, void* self) {
        auto& cpu = *static_cast<RealModeCpu*>(self);
        cpu.events_.fault("invalid instruction at " + hex(cpu.reg(Reg::CS)) + ":" + hex(cpu.ipOffset()));
        return false;
    }
};

RealModeCpu::RealModeCpu(CpuEvents& events) : events_(events) {
    check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc_), "open");
    check(uc_mem_map(uc_, 0, MemorySize, UC_PROT_ALL), "map the first megabyte");
    addHook(UC_HOOK_CODE, reinterpret_cast<void*>(&Hooks::code));
    addHook(UC_HOOK_INTR, reinterpret_cast<void*>(&Hooks::interrupt));
    addHook(UC_HOOK_INSN, reinterpret_cast<void*>(&Hooks::in), UC_X86_INS_IN);
    addHook(UC_HOOK_INSN, reinterpret_cast<void*>(&Hooks::out), UC_X86_INS_OUT);
    addHook(UC_HOOK_MEM_UNMAPPED, reinterpret_cast<void*>(&Hooks::badMemory));
    addHook(UC_HOOK_INSN_INVALID, reinterpret_cast<void*>(&Hooks::badInstruction));
}

RealModeCpu::~RealModeCpu() {
    if (uc_) uc_close(uc_);
}

// A begin of 1 above an end of 0 makes a hook apply to every address. An instruction hook needs
// the instruction's id as one more variadic argument. The handle is dropped because the hooks stay
// until uc_close().
void RealModeCpu::addHook(int type, void* callback, int instruction) {
    uc_hook handle;
    if (type == UC_HOOK_INSN)
        check(uc_hook_add(uc_, &handle, type, callback, this, 1, 0, instruction), "hook an instruction");
    else
        check(uc_hook_add(uc_, &handle, type, callback, this, 1, 0), "add a hook");
}

uint32_t RealModeCpu::reg(Reg which) const {
    // Starts at zero so that the upper half is defined even if Unicorn writes only two bytes for a
    // 16-bit register.
    uint32_t value = 0;
    check(uc_reg_read(uc_, unicornRegister(which), &value), "read a register");
    if (which == Reg::Flags || which == Reg::ECX || which == Reg::EIP) return value;
    return value & 0xFFFF;
}

void RealModeCpu::setReg(Reg which, uint32_t value) {
    // A 16-bit register takes the low half of `value` (the host is little-endian).
    check(uc_reg_write(uc_, unicornRegister(which), &value), "write a register");
}

uint16_t RealModeCpu::ipOffset() const {
    const uint32_t eip = reg(Reg::EIP);
    // With CS 0x1000 and EIP 0x10123 this gives 0x10123 - 0x10000 = 0x0123.
    return uint16_t(eip > 0xFFFF ? eip - reg(Reg::CS) * 16 : eip);
}

// Reads and writes back the whole register so that the other flags survive: clearing CarryFlag
// masks with 0xFFFFFFFE.
void RealModeCpu::setFlag(uint16_t mask, bool on) {
    const uint32_t flags = reg(Reg::Flags);
    setReg(Reg::Flags, on ? flags | mask : flags & ~uint32_t(mask));
}

uint8_t RealModeCpu::readByte(uint32_t linear) const {
    uint8_t value = 0;
    readBlock(linear, &value, 1);
    return value;
}

void RealModeCpu::writeByte(uint32_t linear, uint8_t value) { writeBlock(linear, &value, 1); }

// Low byte first, as the processor stores words: 34 12 reads as 0x1234. Each byte is range-checked
// by itself, so a word at 0xFFFFF throws on its second byte.
uint16_t RealModeCpu::readWord(uint32_t linear) const {
    return uint16_t(readByte(linear) | (readByte(linear + 1) << 8));
}

void RealModeCpu::writeWord(uint32_t linear, uint16_t value) {
    writeByte(linear, uint8_t(value));
    writeByte(linear + 1, uint8_t(value >> 8));
}

void RealModeCpu::readBlock(uint32_t linear, uint8_t* bytes, size_t count) const {
    // A block may end exactly at the megabyte's end: 16 bytes at 0xFFFF0 pass, 17 throw.
    if (linear + count > MemorySize) throw std::runtime_error("read past the first megabyte at " + hex(linear));
    check(uc_mem_read(uc_, linear, bytes, count), "read memory");
}

void RealModeCpu::writeBlock(uint32_t linear, const uint8_t* bytes, size_t count) {
    if (linear + count > MemorySize) throw std::runtime_error("write past the first megabyte at " + hex(linear));
    check(uc_mem_write(uc_, linear, bytes, count), "write memory");
}

// CS has to be set before the start: cs 0x1000 and ip 0x0100 begin at linear 0x10100, which only
// gives the right IP with that CS in place. The two zeros at the end of the start call set no
// limit on time or instruction count.
std::string RealModeCpu::run(uint16_t cs, uint16_t ip) {
    setReg(Reg::CS, cs);
    // In 16-bit mode Unicorn takes the start as a linear address and works
    // IP out from it and CS; the end is never reached (stop() ends the run).
    const uc_err error = uc_emu_start(uc_, uint64_t(cs) * 16 + ip, MemorySize + 0x10000, 0, 0);
    return error == UC_ERR_OK ? std::string() : std::string(uc_strerror(error));
}

void RealModeCpu::stop() { uc_emu_stop(uc_); }

}  // namespace quil::dos_cpu
