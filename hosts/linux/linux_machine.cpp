#include "linux/linux_machine.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include "linux/terminal.h"

namespace quil::host {

namespace {
constexpr uint8_t MonochromeMode = 7;
}

LinuxMachine::LinuxMachine(Terminal& terminal, int argc, const char* const* argv)
    : LinuxMachine(terminal, TypedPaths(std::vector<std::string>(argv + 1, argv + argc))) {}

LinuxMachine::LinuxMachine(Terminal& terminal, const std::vector<std::string>& words)
    : LinuxMachine(terminal, TypedPaths(words)) {}

LinuxMachine::LinuxMachine(Terminal& terminal, TypedPaths paths)
    : terminal_(terminal),
      typedPaths_(std::move(paths)),
      tail_(typedPaths_.tailWords()),
      keyboard_(terminal),
      screen_(terminal, video_, bios_, console_),
      loop_(clock_),
      timer_(clock_),
      ports_([this](const std::string& line) { screen_.report(line); }) {
    disk_.setTypedPaths(&typedPaths_);
    if (terminal.monochrome()) videoSetMode(MonochromeMode);  // a terminal without colours: a mono adapter
    publishLptTable();
}

LinuxMachine::~LinuxMachine() {
    console_.flush();
    ports_.releaseAll();
}

void LinuxMachine::attachSimulatedPort(unsigned lptIndex, pc::ParallelDevice* device, bool realDelays) {
    ports_.attachSimulated(lptIndex, device);
    loop_.setAccountOnly(!realDelays);
    publishLptTable();
}

void LinuxMachine::publishLptTable() {
    for (unsigned index = 0; index < ParallelPorts::PortCount; ++index) bios_.setLptBase(index, ports_.base(index));
}

// --- DOS ---

DosAnswer LinuxMachine::dosOpen(const char* name, uint8_t accessMode) {
    fatalError_.opened(typedPaths_.shownName(name).c_str());
    return files_.open(name, accessMode);
}
DosAnswer LinuxMachine::dosCreate(const char* name, uint16_t attributes) {
    fatalError_.created(typedPaths_.shownName(name).c_str());
    return files_.create(name, attributes);
}
DosAnswer LinuxMachine::dosRead(uint16_t handle, uint8_t* buffer, uint16_t count) {
    return files_.read(handle, buffer, count);
}
DosAnswer LinuxMachine::dosWrite(uint16_t handle, const uint8_t* buffer, uint16_t count) {
    return files_.write(handle, buffer, count);
}
DosAnswer LinuxMachine::dosSeek(uint16_t handle, uint32_t offset) { return files_.seek(handle, offset); }
DosAnswer LinuxMachine::dosClose(uint16_t handle) { return files_.close(handle); }

void LinuxMachine::dosCharOut(uint8_t character) {
    console_.put(character);
    fatalError_.consoleByte(character);
}

bool LinuxMachine::dosDirectInput(uint8_t& character) {
    if (keyboard_.directInput(character)) return true;
    console_.flush();
    screen_.render();
    return false;
}

void LinuxMachine::dosIdle() {
    console_.flush();
    screen_.render();
    keyboard_.idle();
}

void LinuxMachine::dosTerminate(uint8_t returnCode) {
    console_.flush();
    // Where standard output is not the terminal, the error also goes to
    // standard error, so that a log of a scripted run says what failed.
    if (fatalError_.seen() && !isatty(STDOUT_FILENO)) {
        const std::string line = fatalError_.line(program_invocation_short_name) + "\n";
        (void)!write(STDERR_FILENO, line.data(), line.size());
    }
    screen_.finish();
    terminal_.restore();
    ports_.releaseAll();
    files_.closeAll();
    exit(terminal_.exitStatus(returnCode));
}

uint8_t LinuxMachine::pspByte(uint8_t offset) { return tail_.pspByte(offset); }

// --- video BIOS, BIOS data, video memory ---

uint8_t LinuxMachine::videoGetMode() { return video_.mode(); }

void LinuxMachine::videoSetMode(uint8_t mode) {
    video_.setMode(mode);
    bios_.setVideoMode(video_.mode());
}

void LinuxMachine::videoSetCursorShape(uint8_t startLine, uint8_t endLine) {
    video_.setCursorShape(startLine, endLine);
    screen_.cursorShapeChanged(video_.cursorHidden());
}

uint8_t LinuxMachine::biosDataByte(uint16_t offset) { return bios_.byte(offset); }
uint16_t LinuxMachine::biosDataWord(uint16_t offset) { return bios_.word(offset); }

void LinuxMachine::videoStore(uint16_t segment, uint16_t offset, uint16_t cell) { video_.store(segment, offset, cell); }
uint16_t LinuxMachine::videoLoad(uint16_t segment, uint16_t offset) { return video_.load(segment, offset); }

// --- ports and processor ---

void LinuxMachine::portOut(uint16_t port, uint8_t value) {
    if (pc::IntervalTimer::ownsPort(port)) return timer_.write(port, value);
    ports_.write(port, value);
    screen_.refreshNowAndThen();
}

uint8_t LinuxMachine::portIn(uint16_t port) {
    if (pc::IntervalTimer::ownsPort(port)) return timer_.read(port);
    return ports_.read(port);
}

void LinuxMachine::disableInterrupts() { interruptsEnabled_ = false; }
void LinuxMachine::enableInterrupts() { interruptsEnabled_ = true; }

void LinuxMachine::countingLoop(uint16_t iterations) {
    ports_.delayed(iterations);
    loop_.run(iterations);
}

PageSlotBytes LinuxMachine::pageSlotBlock() { return pageSlots_.data(); }
DosAnswer LinuxMachine::dosReadPageSlot(uint16_t handle, PageSlotBytes buffer, uint16_t count) {
    return dosRead(handle, buffer, count);
}
DosAnswer LinuxMachine::dosWritePageSlot(uint16_t handle, ConstPageSlotBytes buffer, uint16_t count) {
    return dosWrite(handle, buffer, count);
}

}  // namespace quil::host
