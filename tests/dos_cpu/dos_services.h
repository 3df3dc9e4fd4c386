#pragma once
// Interrupt 21h as the program uses it, answered from the registers and
// memory of the processor: file services over the PC's DOS file
// table, character output captured, direct console input from a queue of
// keys, terminate. Any other function, a seek that is not from the start,
// or a file service on a standard device handle is not imitated and fails
// the run.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "real_mode_cpu.h"
#include "pc/dos_files.h"

namespace quil::dos_cpu {

class DosServices {
public:
    // `fail` is told what is not imitated, `terminate` the return code.
    DosServices(RealModeCpu& cpu, pc::DosFiles& files, std::function<void(const std::string&)> fail,
                std::function<void(uint8_t)> terminate);

    void interrupt21();
    // The program waits for a key (06h found none, or int 2Fh 1680h):
    // after more than KeyWaitLimit such waits in a row the run fails.
    void keyWait();

    static constexpr unsigned KeyWaitLimit = 100000;

    const std::string& console() const { return console_; }
    // For each console byte, the instructions run when it was output.
    const std::vector<uint64_t>& consoleInstructions() const { return consoleInstructions_; }
    void pushKeys(const std::string& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
    // DOS functions called, by AH, in order of first use.
    const std::string& functionsUsed() const { return functionsUsed_; }

private:
    void answer(const DosAnswer& result);
    std::string nameAt(uint16_t segment, uint16_t offset);
    uint32_t linear(Reg segment, Reg offset) const;
    bool fileHandle(uint16_t handle);
    void output(uint8_t character);
    void directConsole();
    void read();
    void write();
    void seek();

    RealModeCpu& cpu_;
    pc::DosFiles& files_;
    std::function<void(const std::string&)> fail_;
    std::function<void(uint8_t)> terminate_;
    std::string console_;
    std::vector<uint64_t> consoleInstructions_;
    std::deque<uint8_t> keys_;
    unsigned keyWaits_ = 0;
    std::string functionsUsed_;
};

}  // namespace quil::dos_cpu
