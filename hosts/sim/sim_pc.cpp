/*
 * Puts the memory disk, simulated clock and key queue under PcMachine and watches the program
 * through overridden methods. A test's set-up calls go straight to the backends or to the BIOS and
 * video state, while the program's calls are checked or tallied here on their way. A run is cut
 * short by an exception: Terminated for an exit or too many waits for a key, std::logic_error for
 * a file transfer that breaks the page-slot rule.
 */
#include "sim/sim_pc.h"

#include <stdexcept>

namespace quil::sim {

namespace {

constexpr uint16_t DefaultLpt1 = 0x378;
constexpr uint16_t BiosVideoMode = 0x49;
constexpr uint16_t BiosScreenColumns = 0x4A;
constexpr uint16_t BiosLastRow = 0x84;
constexpr uint16_t BiosDataSize = 0x100;
constexpr unsigned LptCount = 4;

}  // namespace

bool KeyQueue::takeKey(uint8_t& character, uint8_t& scanCode) {
    if (bytes.empty()) return false;
    character = bytes.front();
    bytes.pop_front();
    scanCode = 0;
    // A 0 and the byte after it leave together as one extended key. A 0 at the very end of the
    // queue is delivered alone, with scan code 0.
    if (character == 0 && !bytes.empty()) {
        scanCode = bytes.front();
        bytes.pop_front();
    }
    return true;
}

// The backends come from SimBackends, the first base, so they are built before PcMachine receives
// them and destroyed after it; the order of the bases must stay.
SimPc::SimPc() : PcMachine(disk, clock, keys) {
    disk.setCapacity(DefaultDiskCapacity);
    bios().setLptBase(0, DefaultLpt1);
    setMeasuredCount(DefaultMeasuredCount);
}

SimPc::~SimPc() = default;

// --- files ---

void SimPc::putFile(const std::string& name, const std::vector<uint8_t>& bytes) { disk.putFile(name, bytes); }
void SimPc::putFile(const std::string& name, const std::string& text) {
    disk.putFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}
bool SimPc::hasFile(const std::string& name) const { return disk.hasFile(name); }
bool SimPc::hasDirectory(const std::string& name) const { return disk.hasDirectory(name); }
std::vector<uint8_t> SimPc::file(const std::string& name) const { return disk.file(name); }
void SimPc::removeFile(const std::string& name) { disk.removeFile(name); }
void SimPc::makeDirectory(const std::string& name) { disk.makeDirectory(name); }
void SimPc::setReadOnly(const std::string& name, bool readOnly) { disk.setReadOnly(name, readOnly); }
std::vector<std::string> SimPc::fileNames() const { return disk.fileNames(); }
void SimPc::setDiskCapacity(size_t bytes) { disk.setCapacity(bytes); }
size_t SimPc::diskUsed() const { return disk.bytesUsed(); }
size_t SimPc::openHandles() const { return files().openHandles(); }
void SimPc::failCall(DosCall call, uint16_t code, unsigned skip) { disk.failCall(call, code, skip); }
const DosCallCounts& SimPc::dosCounts() const { return disk.counts(); }
void SimPc::resetDosCounts() { disk.resetCounts(); }

DosAnswer SimPc::dosRead(uint16_t handle, uint8_t* buffer, uint16_t count) {
    if (touchesPageSlotBlock(buffer, count)) throw std::logic_error("sim: dosRead into the page-slot block");
    return PcMachine::dosRead(handle, buffer, count);
}

DosAnswer SimPc::dosWrite(uint16_t handle, const uint8_t* buffer, uint16_t count) {
    if (touchesPageSlotBlock(buffer, count)) throw std::logic_error("sim: dosWrite from the page-slot block");
    return PcMachine::dosWrite(handle, buffer, count);
}

DosAnswer SimPc::dosReadPageSlot(uint16_t handle, PageSlotBytes buffer, uint16_t count) {
    if (!insidePageSlotBlock(buffer, count)) throw std::logic_error("sim: dosReadPageSlot outside the page-slot block");
    return PcMachine::dosReadPageSlot(handle, buffer, count);
}

DosAnswer SimPc::dosWritePageSlot(uint16_t handle, ConstPageSlotBytes buffer, uint16_t count) {
    if (!insidePageSlotBlock(buffer, count))
        throw std::logic_error("sim: dosWritePageSlot outside the page-slot block");
    return PcMachine::dosWritePageSlot(handle, buffer, count);
}

bool SimPc::insidePageSlotBlock(const uint8_t* buffer, uint16_t count) {
    auto start = reinterpret_cast<uintptr_t>(pageSlotBlock());
    auto at = reinterpret_cast<uintptr_t>(buffer);
    // Subtracting only once at >= start holds avoids wrapping, and comparing count with the bytes
    // left avoids an overflowing sum. With 10 bytes left a count of 10 passes and 11 fails.
    return at >= start && at - start <= PageSlotBlockSize && count <= PageSlotBlockSize - (at - start);
}

bool SimPc::touchesPageSlotBlock(const uint8_t* buffer, uint16_t count) {
    auto start = reinterpret_cast<uintptr_t>(pageSlotBlock());
    auto at = reinterpret_cast<uintptr_t>(buffer);
    // Two ranges overlap when each starts before the other ends. A buffer that stops exactly at
    // the block's start is outside, and an empty transfer touches nothing wherever it points.
    return count != 0 && at < start + PageSlotBlockSize && start < at + count;
}

// --- console and keys ---

void SimPc::pushKey(uint8_t character) { keys.bytes.push_back(character); }

void SimPc::pushExtendedKey(uint8_t scanCode) {
    keys.bytes.push_back(0x00);
    keys.bytes.push_back(scanCode);
}

void SimPc::pushKeys(const std::string& characters) {
    for (char c : characters) pushKey(uint8_t(c));
}

void SimPc::waitedForAKey() {
    // With a limit of 3, three waits in a row return and the fourth throws; keyDelivered sets the
    // tally back to 0. The flag lets a test tell this end from a program that exits with 255
    // itself.
    if (++keyWaits_ > keyWaitLimit_) {
        keyWaitRanOut_ = true;
        throw Terminated{255};
    }
}

void SimPc::idle() {
    ++idleCalls_;
    waitedForAKey();
}

void SimPc::terminate(uint8_t returnCode) { throw Terminated{returnCode}; }

void SimPc::setCommandTail(const std::string& tailWithoutCr) { commandTail().setText(tailWithoutCr); }

// --- video ---

void SimPc::videoSetMode(uint8_t mode) {
    ++modeSets_;
    PcMachine::videoSetMode(mode);
}

// The video state and the BIOS byte change together so that both tell the same mode; modeSets_
// stays, since this is not the program's call.
void SimPc::setVideoModeDirect(uint8_t mode) {
    video().setModeDirect(mode);
    bios().setVideoMode(mode);
}

uint16_t SimPc::cell(uint16_t segment, uint16_t offset) const { return video().cell(segment, offset); }
void SimPc::setCell(uint16_t segment, uint16_t offset, uint16_t value) { video().store(segment, offset, value); }
unsigned SimPc::badVideoAccesses() const { return video().outsideAccesses(); }

std::vector<uint16_t> SimPc::windowCells(uint16_t segment, uint16_t offset, uint16_t columns) const {
    std::vector<uint16_t> cells;
    cells.reserve(80 * 25);
    for (uint32_t row = 0; row < 25; ++row)
        for (uint32_t column = 0; column < 80; ++column) {
            // 32-bit arithmetic keeps a cell past FFFFh from wrapping to the segment's start: from
            // offset FFFEh the first cell is read and the second, at 10000h, becomes 0.
            uint32_t at = offset + 2 * (row * columns + column);
            cells.push_back(at <= 0xFFFF ? cell(segment, uint16_t(at)) : 0);
        }
    return cells;
}

// --- BIOS data ---

void SimPc::setScreenColumns(uint16_t columns) { bios().setWord(BiosScreenColumns, columns); }
void SimPc::setLastRow(uint8_t lastRow) { bios().setByte(BiosLastRow, lastRow); }

void SimPc::setLptBase(unsigned index, uint16_t base) {
    if (index >= LptCount) throw std::invalid_argument("sim: there are only LPT1 to LPT4");
    bios().setLptBase(index, base);
}

void SimPc::setBiosDataByte(uint16_t offset, uint8_t value) {
    if (offset >= BiosDataSize) throw std::invalid_argument("sim: the BIOS data area ends at FFh");
    // Writing the mode byte alone would leave the video state on the old mode.
    if (offset == BiosVideoMode) video().setModeDirect(value);
    bios().setByte(offset, value);
}

// --- ports and devices ---

void SimPc::attachDevice(uint16_t base, ParallelDevice* device) { parallelPorts().attach(base, device); }

uint8_t SimPc::portIn(uint16_t port) {
    // These answers bypass PcMachine::portIn, so portAccessed is called here to keep portsTouched
    // complete. Any read of the counter port uses up a byte, so the calibration must be the next
    // reader after setMeasuredCount.
    if (port == pc::IntervalTimer::CounterPort && !timerStandIn_.empty()) {
        uint8_t value = timerStandIn_.front();
        timerStandIn_.pop_front();
        portAccessed(port, false, value);
        return value;
    }
    return PcMachine::portIn(port);
}

void SimPc::portAccessed(uint16_t port, bool written, uint8_t value) {
    touched_.set(port);
    if (written && recordPortWrites_) portWrites_.emplace_back(port, value);
}

std::vector<uint16_t> SimPc::portsTouched() const {
    std::vector<uint16_t> ports;
    // The counter is wider than 16 bits because a uint16_t could not reach 65536 and the loop
    // would not end.
    for (uint32_t port = 0; port < 65536; ++port)
        if (touched_.test(port)) ports.push_back(uint16_t(port));
    return ports;
}

// --- processor and timer ---

void SimPc::runLoop(uint32_t passes) {
    ++countingLoops_;
    loopIterations_ += passes;
    clock.runLoop(passes);
}

void SimPc::setCountsPer7000Iterations(uint32_t counts) { clock.setCountsPer7000Iterations(counts); }
uint32_t SimPc::countsPer7000Iterations() const { return clock.countsPer7000Iterations(); }
uint64_t SimPc::elapsedCounts() const { return clock.elapsedCounts(); }

void SimPc::setMeasuredCount(uint16_t measured) {
    // T = K + 5 (mod 65536) for an even K, see the header.
    constexpr uint32_t overhead = 5;
    bool fromTheTimer = (measured & 1) != 0;
    // An even value borrows the speed of the odd one below it: 4176 uses 4175, and 0 wraps to
    // 65535.
    uint16_t odd = fromTheTimer ? measured : uint16_t(measured - 1);
    // Adding 65536 first keeps the difference from going below 0: 4175 gives 4170, and 3 gives
    // 65534.
    setCountsPer7000Iterations((uint32_t(odd) + 65536u - overhead) % 65536u);
    // Bytes left from an earlier even value would otherwise answer reads meant for the counter
    // itself.
    timerStandIn_.clear();
    if (fromTheTimer) return;
    // A count-down ending (high byte 0), the next one begun (high byte
    // non-zero), then C = 0xFFFF - T.
    const uint16_t count = uint16_t(0xFFFF - measured);
    // Three reads of two bytes, low byte first. For 4176, C is 61359 or EFAFh, so the last two
    // bytes are AFh and EFh.
    timerStandIn_ = {0x00, 0x00, 0x00, 0xFF, uint8_t(count & 0xFF), uint8_t(count >> 8)};
}

}  // namespace quil::sim
