#pragma once
// The PC as the program sees it, on Linux: the PC imitated once
// (pc/pc_machine.h) over the Linux backends: DOS files over POSIX, the
// interval timer from the monotonic clock, keys from the terminal; console
// output on standard output, the full screen on the terminal, the parallel
// ports through ppdev. Each job is done by a class of its own; this class
// only joins them.
#include <stdint.h>

#include <string>
#include <vector>

#include "linux/console_output.h"
#include "linux/counting_loop.h"
#include "linux/fatal_error_line.h"
#include "linux/full_screen.h"
#include "linux/host_clock.h"
#include "linux/parallel_ports.h"
#include "linux/posix_disk.h"
#include "linux/terminal_keys.h"
#include "linux/typed_paths.h"
#include "pc/parallel_device.h"
#include "pc/pc_machine.h"

namespace quil::host {

class Terminal;

// The Linux backends, made before the PC that runs over them.
struct LinuxBackends {
    explicit LinuxBackends(Terminal& terminal) : keys(terminal) {}
    PosixDisk disk;
    MonotonicClock clock;
    TerminalKeys keys;
};

class LinuxMachine final : private LinuxBackends, public pc::PcMachine {
public:
    // `terminal` is opened (or found missing) by the caller beforehand.
    LinuxMachine(Terminal& terminal, int argc, const char* const* argv);
    LinuxMachine(Terminal& terminal, const std::vector<std::string>& words);
    ~LinuxMachine();

    // quil-sim: `device` takes LPT `lptIndex` (0 = LPT1 at 378h); no real
    // port is used. Unless `realDelays` is set, counting-loop delays are
    // accounted on the clock without being waited for (the device model
    // needs no real time, and a download of a large image would otherwise
    // take a second for every million port writes); the calibration still
    // comes out as on real ports.
    void attachSimulatedPort(unsigned lptIndex, pc::ParallelDevice* device, bool realDelays = false);
    // Gives back every parallel port (exit path and signal guard).
    void releasePorts() { ports_.releaseAll(); }
    // Whether the full screen is open (the program hid the cursor).
    bool fullScreenOpen() const { return screen_.isOpen(); }

    // --- Machine, where the Linux host notes the files the program names ---
    DosAnswer dosOpen(const char* name, uint8_t accessMode) override;
    DosAnswer dosCreate(const char* name, uint16_t attributes) override;

private:
    LinuxMachine(Terminal& terminal, TypedPaths paths);
    void publishLptTable();

    // --- what the Linux host adds to the PC ---
    void consoleOut(uint8_t character) override;
    void noKeyWaiting() override;
    void idle() override;
    [[noreturn]] void terminate(uint8_t returnCode) override;
    void cursorShapeChanged() override;
    void portAccessed(uint16_t port, bool written, uint8_t value) override;
    void runLoop(uint32_t passes) override { loop_.run(uint16_t(passes)); }

    Terminal& terminal_;
    TypedPaths typedPaths_;
    ConsoleOutput console_;
    FatalErrorLine fatalError_;
    FullScreen screen_;
    CountingLoop loop_;
    ParallelPorts ports_;
};

}  // namespace quil::host
