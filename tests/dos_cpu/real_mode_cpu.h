#pragma once
// A PC's processor in real mode (16-bit code, 386 instructions allowed) with
// its first megabyte of memory, run by the Unicorn CPU emulator. Whatever
// the code asks of the machine around it (software interrupts, I/O ports,
// memory outside the megabyte) goes to a CpuEvents; every instruction is
// counted before it runs.
//
// Unicorn is told nothing but the megabyte, the registers and the hooks:
// an `int` reaches interrupt() instead of the vector table, and execution
// goes on after the `int` when interrupt() returns. Stopping is only ever
// asked for when the run is over (the program ended, or the machine met
// something it does not imitate), so the emulator is never restarted in the
// middle of a program.
#include <cstdint>
#include <string>

struct uc_struct;

namespace quil::dos_cpu {

enum class Reg : uint8_t { AX, BX, CX, DX, SI, DI, BP, SP, CS, DS, ES, SS, IP, Flags, ECX, EIP };

inline constexpr uint16_t CarryFlag = 0x0001;
inline constexpr uint16_t ZeroFlag = 0x0040;
inline constexpr uint16_t InterruptFlag = 0x0200;

class CpuEvents {
public:
    virtual void interrupt(uint8_t number) = 0;
    virtual uint32_t portIn(uint16_t port, int size) = 0;
    virtual void portOut(uint16_t port, int size, uint32_t value) = 0;
    // Runs before each instruction with its linear address; the count of
    // instructions includes this one.
    virtual void instruction(uint32_t linear) = 0;
    // An access outside the megabyte, or an instruction the processor does
    // not know: the run cannot go on.
    virtual void fault(const std::string& what) = 0;

protected:
    ~CpuEvents() = default;
};

class RealModeCpu {
public:
    static constexpr uint32_t MemorySize = 0x100000;

    explicit RealModeCpu(CpuEvents& events);
    ~RealModeCpu();
    RealModeCpu(const RealModeCpu&) = delete;
    RealModeCpu& operator=(const RealModeCpu&) = delete;

    uint32_t reg(Reg which) const;
    // IP as an offset in CS. Inside some hooks Unicorn holds the linear
    // address in EIP instead; the program lies at segment 1000h or above,
    // so a value beyond 64 KB can only be that.
    uint16_t ipOffset() const;
    void setReg(Reg which, uint32_t value);
    bool flag(uint16_t mask) const { return reg(Reg::Flags) & mask; }
    void setFlag(uint16_t mask, bool on);

    uint8_t readByte(uint32_t linear) const;
    void writeByte(uint32_t linear, uint8_t value);
    uint16_t readWord(uint32_t linear) const;
    void writeWord(uint32_t linear, uint16_t value);
    void readBlock(uint32_t linear, uint8_t* bytes, size_t count) const;
    void writeBlock(uint32_t linear, const uint8_t* bytes, size_t count);

    // Runs from cs:ip until stop(); returns the emulator's own error text
    // when it gave up by itself (empty otherwise).
    std::string run(uint16_t cs, uint16_t ip);
    void stop();

    uint64_t instructions() const { return instructions_; }

private:
    struct Hooks;
    friend struct Hooks;
    void addHook(int type, void* callback, int instruction = 0);

    CpuEvents& events_;
    uc_struct* uc_ = nullptr;
    uint64_t instructions_ = 0;
};

}  // namespace quil::dos_cpu
