#pragma once
// A PC under DOS around a real-mode processor emulated by Unicorn, for
// running a DOS program (an MZ executable) exactly as it would run on a PC,
// instruction by instruction, and seeing everything it asks of the machine:
//
// - DOS (int 21h): the PC's DOS file services over a scratch directory of
//   the run's own (scratch_disk.h), console output captured, direct
//   console input from a key queue, terminate;
//   int 2Fh AX = 1680h (give up the time slice while waiting for a key).
// - Video BIOS (int 10h): get and set the video mode, set the cursor
//   shape; text video memory is memory at B800h and B000h.
// - The BIOS data area at 0040h: screen size, video mode and the LPT table
//   (LPT1 at 378h, no LPT2 to LPT4, unless a test says otherwise).
// - The ports (pc_ports.h): the interval timer on the instruction count and
//   the parallel ports with their devices; each run of the program's
//   counting loop goes to the devices as a delay (counting_loop_watch.h).
//
// Anything else (another interrupt or function, another port, memory
// beyond the megabyte, an invalid instruction) stops the run with a
// failure that says what it was.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "counting_loop_watch.h"
#include "dos_services.h"
#include "pc/bios_data.h"
#include "pc_ports.h"
#include "program_loader.h"
#include "real_mode_cpu.h"
#include "pc/dos_files.h"
#include "scratch_disk.h"

namespace quil::dos_cpu {

struct RunResult {
    std::optional<uint8_t> status;  // set when the program terminated
    std::string failure;            // empty when nothing went wrong
};

class CpuPc final : private CpuEvents {
public:
    CpuPc();
    ~CpuPc();

    // --- before the run ---
    ScratchDisk& disk() { return disk_; }
    pc::DosFiles& files() { return files_; }
    // The words after the program's name on the command line.
    void setCommandWords(const std::vector<std::string>& words) { words_ = words; }
    void setLptBase(unsigned index, uint16_t base);
    void attachDevice(uint16_t base, pc::ParallelDevice* device) { ports_.attachDevice(base, device); }
    void setTimerRate(uint32_t countsPer7000Instructions) { ports_.setTimerRate(countsPer7000Instructions); }
    void pushKeys(const std::string& keys) { dos_.pushKeys(keys); }
    void recordLoopRuns(bool on) { loops_.record(on); }
    // A program that runs longer than this without ending fails the run
    // (rather than hang the test).
    void setInstructionLimit(uint64_t instructions) { instructionLimit_ = instructions; }
    static constexpr uint64_t DefaultInstructionLimit = 4'000'000'000;

    // Loads the executable and runs it to its end; one program per CpuPc.
    RunResult run(const std::vector<uint8_t>& executable);

    // --- after the run ---
    const std::string& console() const { return dos_.console(); }
    const std::vector<uint64_t>& consoleInstructions() const { return dos_.consoleInstructions(); }
    uint64_t instructions() const { return cpu_.instructions(); }
    const CountingLoopWatch& loops() const { return loops_; }
    const PcPorts::Tally& ports() const { return ports_.tally(); }
    const LoadedProgram& loaded() const { return loaded_; }
    const std::string& dosFunctionsUsed() const { return dos_.functionsUsed(); }
    const std::string& otherServicesUsed() const { return otherServices_; }
    uint8_t videoMode() const { return videoMode_; }
    uint8_t cursorStart() const { return cursorStart_; }
    uint8_t cursorEnd() const { return cursorEnd_; }
    uint16_t videoCell(uint16_t segment, uint16_t offset) const;
    RealModeCpu& cpu() { return cpu_; }

private:
    // --- CpuEvents ---
    void interrupt(uint8_t number) override;
    uint32_t portIn(uint16_t port, int size) override;
    void portOut(uint16_t port, int size, uint32_t value) override;
    void instruction(uint32_t linear) override;
    void fault(const std::string& what) override;

    void interrupt10();
    void interrupt2F();
    void setVideoMode(uint8_t mode);
    void writeBiosData();
    void noteService(const std::string& name);

    RealModeCpu cpu_;
    ScratchDisk disk_;
    pc::DosFiles files_{disk_.backend()};
    pc::BiosData bios_;
    PcPorts ports_;
    DosServices dos_;
    CountingLoopWatch loops_;
    LoadedProgram loaded_;
    std::vector<std::string> words_;
    uint8_t videoMode_ = 3;
    uint8_t cursorStart_ = 6, cursorEnd_ = 7;
    std::string otherServices_;
    RunResult result_;
    bool running_ = false;
    bool ranProgram_ = false;
    uint64_t instructionLimit_ = DefaultInstructionLimit;
};

}  // namespace quil::dos_cpu
