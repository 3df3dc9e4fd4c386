#pragma once
// The simulated PC: DOS files in memory (with injectable errors and a disk
// that fills up), captured console output, a key queue, video BIOS and text
// video memory, the BIOS data area, the interval timer on simulated time and
// parallel ports to which devices attach. Tests build one per run.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace quil::sim {

// Thrown by dosTerminate so that a run unwinds back to the test.
struct Terminated {
    uint8_t status;
};

enum class DosCall : uint8_t { Open, Create, Read, Write, Seek, Close, Count };

struct DosCallCounts {
    unsigned open = 0, create = 0, read = 0, write = 0, seek = 0, close = 0;
};

// A device on a simulated parallel port (data register at base, status at
// base + 1). Every access of the port is handed to it.
class ParallelDevice {
public:
    virtual ~ParallelDevice() = default;
    virtual void dataWritten(uint8_t value) = 0;
    // Status register as the PC reads it (bit 7 is BUSY inverted).
    virtual uint8_t status() = 0;
    // One counting-loop delay was run while this device's port was in use.
    virtual void delayed(uint16_t /*iterations*/) {}
};

class SimPc final : public Machine {
public:
    SimPc();
    ~SimPc();

    // --- files (names compared case-insensitively, "/" or "\" separators) ---
    void putFile(const std::string& name, const std::vector<uint8_t>& bytes);
    void putFile(const std::string& name, const std::string& text);
    bool hasFile(const std::string& name) const;
    std::vector<uint8_t> file(const std::string& name) const;
    void removeFile(const std::string& name);
    void makeDirectory(const std::string& name);
    // The next DOS call of this kind (after `skip` successful ones) fails with `code`.
    void failCall(DosCall call, uint16_t code, unsigned skip = 0);
    // Total bytes the disk holds across all files; writes past it are short.
    void setDiskCapacity(size_t bytes);
    const DosCallCounts& dosCounts() const { return counts_; }
    void resetDosCounts() { counts_ = {}; }
    // Handles open right now.
    size_t openHandles() const;

    // --- console ---
    const std::string& consoleOutput() const { return console_; }
    void clearConsole() { console_.clear(); }
    void pushKey(uint8_t character);             // an ordinary key
    void pushExtendedKey(uint8_t scanCode);      // 0x00 then the scan code
    void pushKeys(const std::string& characters);
    size_t keysWaiting() const { return keys_.size(); }
    // What happens when a program waits for a key and none is queued: by
    // default the run is ended with status 255 so a test cannot hang.
    unsigned idleCalls() const { return idleCalls_; }

    // --- command tail ---
    void setCommandTail(const std::string& tailWithoutCr);  // length byte + bytes + CR

    // --- video ---
    uint8_t videoMode() const { return videoMode_; }
    void setVideoModeDirect(uint8_t mode) { videoMode_ = mode; }
    uint8_t cursorStart() const { return cursorStart_; }
    uint8_t cursorEnd() const { return cursorEnd_; }
    unsigned modeSets() const { return modeSets_; }
    uint16_t cell(uint16_t segment, uint16_t offset) const;
    // The 80 x 25 cells starting at video memory `offset` with `columns`
    // cells per screen row, row-major: characters and attributes.
    std::vector<uint16_t> windowCells(uint16_t segment, uint16_t offset, uint16_t columns) const;

    // --- BIOS data ---
    void setScreenColumns(uint16_t columns);
    void setLastRow(uint8_t lastRow);
    void setLptBase(unsigned index, uint16_t base);  // index 0..3 = LPT1..LPT4

    // --- ports and devices ---
    void attachDevice(uint16_t base, ParallelDevice* device);
    // Every byte-out to any port, in order (port, value).
    const std::vector<std::pair<uint16_t, uint8_t>>& portWrites() const { return portWrites_; }
    void recordPortWrites(bool on) { recordPortWrites_ = on; }
    std::vector<uint16_t> portsTouched() const;

    // --- processor and timer ---
    // Simulated time that one counting-loop iteration takes, in timer
    // counts of channel 0 (which runs down by 2 per 1.193182 MHz clock);
    // given as counts per 7000 iterations, so T can be set exactly.
    void setCountsPer7000Iterations(uint32_t counts);
    bool interruptsEnabled() const { return interruptsEnabled_; }
    unsigned countingLoops() const { return countingLoops_; }
    uint64_t loopIterations() const { return loopIterations_; }

    // --- Machine ---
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
    void disableInterrupts() override;
    void enableInterrupts() override;
    void countingLoop(uint16_t iterations) override;
    uint8_t* pageSlotBlock() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    DosCallCounts counts_;
    std::string console_;
    std::deque<uint8_t> keys_;
    unsigned idleCalls_ = 0;
    uint8_t videoMode_ = 3;
    uint8_t cursorStart_ = 6, cursorEnd_ = 7;
    unsigned modeSets_ = 0;
    bool recordPortWrites_ = false;
    std::vector<std::pair<uint16_t, uint8_t>> portWrites_;
    bool interruptsEnabled_ = true;
    unsigned countingLoops_ = 0;
    uint64_t loopIterations_ = 0;
};

}  // namespace quil::sim
