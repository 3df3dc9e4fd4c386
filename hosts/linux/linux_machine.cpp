/*
 * Ties the imitated PC to a Linux terminal: DOS calls, console bytes, key waits and port writes
 * come in here and go on to the base machine, the console output, the full screen or the parallel
 * ports. Opened and created names and console bytes are also fed to fatalError_, which terminate
 * asks at the end whether an error was seen. Console output is flushed before each drawing made
 * while the program waits for a key.
 */
#include "linux/linux_machine.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include "linux/terminal.h"
#include "pc/command_tail.h"
#include "pc/interval_timer.h"

namespace quil::host {

namespace {
constexpr uint8_t MonochromeMode = 7;
}

// Skips argv[0], so argc must be at least 1.
LinuxMachine::LinuxMachine(Terminal& terminal, int argc, const char* const* argv)
    : LinuxMachine(terminal, TypedPaths(std::vector<std::string>(argv + 1, argv + argc))) {}

LinuxMachine::LinuxMachine(Terminal& terminal, const std::vector<std::string>& words)
    : LinuxMachine(terminal, TypedPaths(words)) {}

LinuxMachine::LinuxMachine(Terminal& terminal, TypedPaths paths)
    : LinuxBackends(terminal),
      PcMachine(disk, clock, keys),
      terminal_(terminal),
      typedPaths_(std::move(paths)),
      screen_(terminal, video(), bios(), console_),
      loop_(clock),
      ports_(parallelPorts(), [this](const std::string& line) { screen_.report(line); }) {
    // Read from the member, since `paths` has already been moved from.
    commandTail() = pc::CommandTail(typedPaths_.tailWords());
    disk.setTypedPaths(&typedPaths_);
    if (terminal.monochrome()) videoSetMode(MonochromeMode);  // a terminal without colours: a mono adapter
    publishLptTable();
}

LinuxMachine::~LinuxMachine() {
    console_.flush();
    ports_.releaseAll();
}

// Without real delays the counting loops are only accounted for, not waited out. The port bases
// are published again because the BIOS table holds copies.
void LinuxMachine::attachSimulatedPort(unsigned lptIndex, pc::ParallelDevice* device, bool realDelays) {
    ports_.attachSimulated(lptIndex, device);
    loop_.setAccountOnly(!realDelays);
    publishLptTable();
}

void LinuxMachine::publishLptTable() {
    for (unsigned index = 0; index < ParallelPorts::PortCount; ++index) bios().setLptBase(index, ports_.base(index));
}

DosAnswer LinuxMachine::dosOpen(const char* name, uint8_t accessMode) {
    // Noted before the attempt, so a failed open has its name on record too.
    fatalError_.opened(typedPaths_.shownName(name).c_str());
    return PcMachine::dosOpen(name, accessMode);
}

DosAnswer LinuxMachine::dosCreate(const char* name, uint16_t attributes) {
    fatalError_.created(typedPaths_.shownName(name).c_str());
    return PcMachine::dosCreate(name, attributes);
}

void LinuxMachine::consoleOut(uint8_t character) {
    console_.put(character);
    fatalError_.consoleByte(character);
}

void LinuxMachine::noKeyWaiting() {
    console_.flush();
    screen_.render();
}

void LinuxMachine::idle() {
    console_.flush();
    screen_.render();
    keys.idle();
}

// The window text is taken before finish(), because it is empty once the full screen is closed.
void LinuxMachine::terminate(uint8_t returnCode) {
    console_.flush();
    // Where standard output is not the terminal, the error also goes to
    // standard error, so that a log of a scripted run says what failed.
    fatalError_.screenText(screen_.windowText());
    if (fatalError_.seen() && !isatty(STDOUT_FILENO)) {
        const std::string line = fatalError_.line(program_invocation_short_name) + "\n";
        (void)!write(STDERR_FILENO, line.data(), line.size());
    }
    screen_.finish();
    terminal_.restore();
    ports_.releaseAll();
    files().closeAll();
    // exit() does not unwind the stack, so the flush and port release cannot be left to the
    // destructor of a machine living there.
    exit(terminal_.exitStatus(returnCode));
}

void LinuxMachine::cursorShapeChanged() { screen_.cursorShapeChanged(video().cursorHidden()); }

// Port reads and timer writes draw nothing; other writes redraw at most once per 100 ms.
void LinuxMachine::portAccessed(uint16_t port, bool written, uint8_t /*value*/) {
    if (written && !pc::IntervalTimer::ownsPort(port)) screen_.refreshNowAndThen();
}

}  // namespace quil::host
