#pragma once
// The simulated PC: the PC imitated once (pc/pc_machine.h) over the
// simulated backends: DOS files in memory (with injectable errors and a disk
// that fills up), captured console output, a key queue, and the interval
// timer on simulated time; devices attach to its parallel ports. Tests build
// one per run.
//
// Defaults: video mode 3 with an 80 x 25 screen (BIOS data 4Ah = 80,
// 84h = 24), cursor lines 6 to 7, LPT1 at 378h and no LPT2 to LPT4, no
// device attached, an empty command tail, no keys, a disk of DefaultDiskCapacity, and a
// counting loop whose calibration measures DefaultMeasuredCount.
#include <bitset>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "pc/key_source.h"
#include "pc/parallel_device.h"
#include "pc/pc_machine.h"
#include "sim/memory_disk.h"
#include "sim/sim_clock.h"

namespace quil::sim {

using pc::ParallelDevice;

// Thrown by dosTerminate so that a run unwinds back to the test.
struct Terminated {
    uint8_t status;
};

// The keys a test queued, as bytes: a 0 and the byte after it are one
// extended key.
class KeyQueue final : public pc::KeySource {
public:
    bool takeKey(uint8_t& character, uint8_t& scanCode) override;
    std::deque<uint8_t> bytes;
};

// The simulated backends, made before the PC that runs over them.
struct SimBackends {
    MemoryDisk disk;
    SimClock clock;
    KeyQueue keys;
};

class SimPc final : private SimBackends, public pc::PcMachine {
public:
    SimPc();
    ~SimPc();

    // --- files (names compared case-insensitively, "/" or "\" separators) ---
    // The DOS calls answer as DOS does (details in pc/dos_files.h and
    // memory_disk.h): a
    // missing file 2, a missing directory on the way 3, a directory or a
    // read-only file opened for writing 5, writes to a read-only handle 5,
    // a bad handle 6, access modes other than 0, 1, 2 error 12. Handles run
    // from 5 to 19, so a 16th open file gets error 4. A seek may pass the
    // end and answers the low word of the new position. A write of 0 bytes
    // sets the file's length to the position.
    void putFile(const std::string& name, const std::vector<uint8_t>& bytes);
    void putFile(const std::string& name, const std::string& text);
    bool hasFile(const std::string& name) const;
    std::vector<uint8_t> file(const std::string& name) const;
    void removeFile(const std::string& name);
    void makeDirectory(const std::string& name);
    // putFile and makeDirectory make any missing directories on the way;
    // file() of a missing file is empty.
    bool hasDirectory(const std::string& name) const;
    void setReadOnly(const std::string& name, bool readOnly);  // open for writing -> 5
    // Files that exist, upper-cased, "\" separated, in name order.
    std::vector<std::string> fileNames() const;
    // The next DOS call of this kind (after `skip` successful ones) fails with `code`.
    // Injections of one kind are queued: each counts its `skip` from the
    // moment the one before it has fired. A failed call changes nothing.
    void failCall(DosCall call, uint16_t code, unsigned skip = 0);
    // Total bytes the disk holds across all files; writes past it are short.
    void setDiskCapacity(size_t bytes);
    static constexpr size_t DefaultDiskCapacity = 32u << 20;  // 32 MB
    size_t diskUsed() const;
    const DosCallCounts& dosCounts() const;
    void resetDosCounts();
    // Handles open right now.
    size_t openHandles() const;

    // --- console ---
    const std::string& consoleOutput() const { return console_; }
    void clearConsole() { console_.clear(); }
    void pushKey(uint8_t character);         // an ordinary key
    void pushExtendedKey(uint8_t scanCode);  // 0x00 then the scan code
    void pushKeys(const std::string& characters);
    size_t keysWaiting() const { return keys.bytes.size(); }
    // What happens when a program waits for a key and none is queued: by
    // default the run is ended with status 255 so a test cannot hang.
    // Every dosDirectInput that finds the queue empty and every dosIdle is
    // one wait; a delivered key byte resets the tally. When more than
    // keyWaitLimit() waits come in a row, the call throws Terminated{255}
    // and keyWaitRanOut() turns true.
    static constexpr unsigned DefaultKeyWaitLimit = 100000;
    void setKeyWaitLimit(unsigned waits) { keyWaitLimit_ = waits; }
    unsigned keyWaitLimit() const { return keyWaitLimit_; }
    bool keyWaitRanOut() const { return keyWaitRanOut_; }
    unsigned idleCalls() const { return idleCalls_; }

    // --- command tail ---
    // 80h = length, 81h.. the bytes, then CR; cut to 126 bytes (DOS holds at
    // most 127 with the CR). Every other PSP byte reads 0.
    void setCommandTail(const std::string& tailWithoutCr);  // length byte + bytes + CR

    // --- video ---
    // videoSetMode is the BIOS call (see pc/pc_machine.h).
    // setVideoModeDirect changes only the mode, as a test's starting state.
    uint8_t videoMode() const { return video().mode(); }
    void setVideoModeDirect(uint8_t mode);
    uint8_t cursorStart() const { return video().cursorStart(); }
    uint8_t cursorEnd() const { return video().cursorEnd(); }
    unsigned modeSets() const { return modeSets_; }
    // Video memory: 32 KB at B800h and 32 KB at B000h, addressed by byte
    // offset (a cell at an even offset, character low, attribute high), all
    // 0 at power-on. A store or load outside them is counted, the bytes
    // outside are dropped and read 0.
    uint16_t cell(uint16_t segment, uint16_t offset) const;
    void setCell(uint16_t segment, uint16_t offset, uint16_t value);
    unsigned badVideoAccesses() const;
    // The 80 x 25 cells starting at video memory `offset` with `columns`
    // cells per screen row, row-major: characters and attributes.
    std::vector<uint16_t> windowCells(uint16_t segment, uint16_t offset, uint16_t columns) const;

    // --- BIOS data ---
    void setScreenColumns(uint16_t columns);
    void setLastRow(uint8_t lastRow);
    void setLptBase(unsigned index, uint16_t base);  // index 0..3 = LPT1..LPT4
    // Any byte of the BIOS data area (offsets 0 to FFh).
    void setBiosDataByte(uint16_t offset, uint8_t value);

    // --- ports and devices ---
    // Writes to `base` go to the device, reads of `base` + 1 return its
    // status, reads of `base` give back the last byte written there. Reads
    // of a port nothing answers return FFh. A null device detaches.
    void attachDevice(uint16_t base, ParallelDevice* device);
    // Every byte-out to any port, in order (port, value), while recording
    // is on (off by default: a download makes tens of millions of writes).
    const std::vector<std::pair<uint16_t, uint8_t>>& portWrites() const { return portWrites_; }
    void recordPortWrites(bool on) { recordPortWrites_ = on; }
    // Every port ever read or written, in ascending order.
    std::vector<uint16_t> portsTouched() const;

    // --- processor and timer ---
    // Simulated time that one counting-loop iteration takes, in timer
    // counts (two per clock of the timer, so one step of channel 0 in
    // mode 3); given as counts per 7000 iterations, so T can be set exactly.
    //
    // Simulated time moves only with countingLoop (iterations x counts /
    // 7000, kept exactly) and with every access of ports 40h to 43h, which
    // takes SimClock::AccessCounts (1) count (see sim_clock.h). Channel 0 is
    // the PC's 8254 (pc/interval_timer.h); countingLoop also hands every
    // delay to every attached device.
    void setCountsPer7000Iterations(uint32_t counts);
    // Sets the loop speed so that the program's calibration measures
    // T = 0xFFFF - C. The calibration runs, after its three set-up writes
    // (the counter is loaded at the third, time e = 0 counts): polls of three
    // accesses each (latch, read low, read high), so its latches fall at
    // e = 1 + 3k. In mode 3 the counter reads 65536 - 2 x (e / 2 whole
    // clocks), as 16 bits. The first poll, at e = 1, finds it just loaded
    // (0: a high byte of 0), the second, at e = 4, moving (65532). Two reads,
    // the 7000 iterations (K counts) and the final latch put that latch at
    // e = 7 + K, so C = 65536 - 2 x ((7 + K) / 2 whole clocks) and T = K + 5
    // for an even K, all modulo 65536. Hence K = T - 5 modulo 65536: a T
    // below 5 needs a loop of almost a whole count-down, after which the
    // counter has wrapped.
    // The 8254 in mode 3 shows only even counts, so only an odd T comes
    // from it. An even T (0 included), which tests give to check the
    // program's arithmetic at every T, is shown by a stand-in: the loop runs
    // at the speed for T - 1, and the next six reads of port 40h give what
    // the calibration's three reads would see from a timer that measured T
    // (a count-down ending, a new one beginning, then C).
    void setMeasuredCount(uint16_t measured);
    static constexpr uint16_t DefaultMeasuredCount = 4175;  // delayCount 5
    uint32_t countsPer7000Iterations() const;
    // Whole timer counts of simulated time since the PC was built.
    uint64_t elapsedCounts() const;
    unsigned countingLoops() const { return countingLoops_; }
    uint64_t loopIterations() const { return loopIterations_; }

    // --- Machine, where the simulated PC watches the program ---
    // The page-slot block. On DOS it lies outside the data segment, so a
    // page goes to and from a file only through the page-slot calls, and
    // ordinary reads and writes never touch it: each breach of that rule
    // throws std::logic_error.
    DosAnswer dosRead(uint16_t handle, uint8_t* buffer, uint16_t count) override;
    DosAnswer dosWrite(uint16_t handle, const uint8_t* buffer, uint16_t count) override;
    DosAnswer dosReadPageSlot(uint16_t handle, PageSlotBytes buffer, uint16_t count) override;
    DosAnswer dosWritePageSlot(uint16_t handle, ConstPageSlotBytes buffer, uint16_t count) override;
    void videoSetMode(uint8_t mode) override;
    uint8_t portIn(uint16_t port) override;

private:
    // --- what the simulated PC adds to the PC ---
    void consoleOut(uint8_t character) override { console_.push_back(char(character)); }
    void noKeyWaiting() override { waitedForAKey(); }
    void keyDelivered() override { keyWaits_ = 0; }
    void idle() override;
    [[noreturn]] void terminate(uint8_t returnCode) override;
    void portAccessed(uint16_t port, bool written, uint8_t value) override;
    void runLoop(uint32_t passes) override;

    void waitedForAKey();
    bool insidePageSlotBlock(const uint8_t* buffer, uint16_t count);
    bool touchesPageSlotBlock(const uint8_t* buffer, uint16_t count);

    std::string console_;
    unsigned idleCalls_ = 0;
    unsigned keyWaits_ = 0;
    unsigned modeSets_ = 0;
    bool recordPortWrites_ = false;
    std::vector<std::pair<uint16_t, uint8_t>> portWrites_;
    std::bitset<65536> touched_;
    std::deque<uint8_t> timerStandIn_;  // reads of port 40h an even T calls for
    unsigned countingLoops_ = 0;
    uint64_t loopIterations_ = 0;
    unsigned keyWaitLimit_ = DefaultKeyWaitLimit;
    bool keyWaitRanOut_ = false;
};

}  // namespace quil::sim
