/*
 * Routes each service the program asks for to the part that imitates it, and calls the host's
 * hooks where only the host can act. The parts keep their own state; this code holds just the
 * interrupt flag and the page-slot block, and keeps the parts in step where one request concerns
 * several. The port, cursor and key hooks run after the part has acted, so a host that looks at
 * the machine from inside one sees the new state.
 */
#include "pc/pc_machine.h"

namespace quil::pc {

namespace {

constexpr uint8_t KeepMemoryBit = 0x80;
constexpr uint16_t ScreenRows = 25;

bool isFortyColumnMode(uint8_t mode) { return mode == 0 || mode == 1 || mode == 4 || mode == 5; }

}  // namespace

PcMachine::PcMachine(DiskBackend& disk, TimerClock& clock, KeySource& keys)
    : files_(disk), timer_(clock), keyboard_(keys), pageSlots_(PageSlotBlockSize, PageSlotFill) {}

// --- DOS ---

DosAnswer PcMachine::dosOpen(const char* name, uint8_t accessMode) { return files_.open(name, accessMode); }
DosAnswer PcMachine::dosCreate(const char* name, uint16_t attributes) { return files_.create(name, attributes); }
DosAnswer PcMachine::dosRead(uint16_t handle, uint8_t* buffer, uint16_t count) {
    return files_.read(handle, buffer, count);
}
DosAnswer PcMachine::dosWrite(uint16_t handle, const uint8_t* buffer, uint16_t count) {
    return files_.write(handle, buffer, count);
}
DosAnswer PcMachine::dosSeek(uint16_t handle, uint32_t offset) { return files_.seek(handle, offset); }
DosAnswer PcMachine::dosClose(uint16_t handle) { return files_.close(handle); }

DosAnswer PcMachine::dosReadPageSlot(uint16_t handle, PageSlotBytes buffer, uint16_t count) {
    return files_.read(handle, buffer, count);
}
DosAnswer PcMachine::dosWritePageSlot(uint16_t handle, ConstPageSlotBytes buffer, uint16_t count) {
    return files_.write(handle, buffer, count);
}

void PcMachine::dosCharOut(uint8_t character) { consoleOut(character); }

bool PcMachine::dosDirectInput(uint8_t& character) {
    if (keyboard_.directInput(character)) {
        keyDelivered();
        return true;
    }
    noKeyWaiting();
    return false;
}

void PcMachine::dosIdle() { idle(); }

void PcMachine::dosTerminate(uint8_t returnCode) {
    terminate(returnCode);
    __builtin_unreachable();  // the host's terminate never returns
}

uint8_t PcMachine::pspByte(uint8_t offset) { return tail_.pspByte(offset); }

// --- video BIOS, BIOS data, video memory ---

uint8_t PcMachine::videoGetMode() { return video_.mode(); }

void PcMachine::videoSetMode(uint8_t mode) {
    // Gets the value with bit 7 still in it, since that bit decides there whether the memory is
    // cleared.
    video_.setMode(mode);
    // Bit 7 is a request and not part of the mode: 83h must appear in the BIOS data as mode 3.
    uint8_t set = uint8_t(mode & ~KeepMemoryBit);
    bios_.setVideoMode(set);
    bios_.setScreen({uint16_t(isFortyColumnMode(set) ? 40 : 80), ScreenRows});
    // Setting the mode has also reset the cursor, so the host is told as for an explicit change.
    cursorShapeChanged();
}

void PcMachine::videoSetCursorShape(uint8_t startLine, uint8_t endLine) {
    video_.setCursorShape(startLine, endLine);
    cursorShapeChanged();
}

uint8_t PcMachine::biosDataByte(uint16_t offset) { return bios_.byte(offset); }
uint16_t PcMachine::biosDataWord(uint16_t offset) { return bios_.word(offset); }

void PcMachine::videoStore(uint16_t segment, uint16_t offset, uint16_t cell) { video_.store(segment, offset, cell); }
uint16_t PcMachine::videoLoad(uint16_t segment, uint16_t offset) { return video_.load(segment, offset); }

// --- ports and processor ---

void PcMachine::portOut(uint16_t port, uint8_t value) {
    if (IntervalTimer::ownsPort(port))
        timer_.write(port, value);
    else
        ports_.write(port, value);
    portAccessed(port, true, value);
}

uint8_t PcMachine::portIn(uint16_t port) {
    // Read once and kept: a timer read can move on to the other byte of the count, so the hook
    // gets this value instead of reading again.
    uint8_t value = IntervalTimer::ownsPort(port) ? timer_.read(port) : ports_.read(port);
    portAccessed(port, false, value);
    return value;
}

// Only records the state; nothing in this class is held back while the flag is clear.
void PcMachine::disableInterrupts() { interruptsEnabled_ = false; }
void PcMachine::enableInterrupts() { interruptsEnabled_ = true; }

void PcMachine::countingLoop(uint16_t iterations) {
    // The host is given the real number of passes, so 0 becomes 65536, while the devices below get
    // the 0 unchanged.
    runLoop(iterations == 0 ? 65536u : iterations);
    ports_.delayed(iterations);
}

PageSlotBytes PcMachine::pageSlotBlock() { return pageSlots_.data(); }

}  // namespace quil::pc
