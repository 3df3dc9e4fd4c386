#pragma once
// The PC as the program sees it, imitated on Linux: DOS files over POSIX,
// console output on standard output, keys and the full screen on the
// terminal, the BIOS data and video memory in arrays, the interval timer
// from the monotonic clock, the parallel ports through ppdev. Each job is
// done by a class of its own; this class only routes the program's calls.
#include <stdint.h>

#include <array>
#include <string>
#include <vector>

#include "linux/bios_data.h"
#include "linux/command_tail.h"
#include "linux/console_output.h"
#include "linux/counting_loop.h"
#include "linux/dos_keyboard.h"
#include "linux/fatal_error_line.h"
#include "linux/full_screen.h"
#include "linux/host_clock.h"
#include "linux/parallel_ports.h"
#include "linux/pc_video.h"
#include "linux/posix_disk.h"
#include "linux/typed_paths.h"
#include "machine/machine.h"
#include "pc/dos_files.h"
#include "pc/interval_timer.h"
#include "pc/parallel_device.h"

namespace quil::host {

class Terminal;

class LinuxMachine final : public Machine {
public:
    // `terminal` is opened (or found missing) by the caller beforehand.
    LinuxMachine(Terminal& terminal, int argc, const char* const* argv);
    LinuxMachine(Terminal& terminal, const std::vector<std::string>& words);
    ~LinuxMachine();
    LinuxMachine(const LinuxMachine&) = delete;
    LinuxMachine& operator=(const LinuxMachine&) = delete;

    // quil-sim: `device` takes LPT `lptIndex` (0 = LPT1 at 378h); no real
    // port is used. Unless `realDelays` is set, counting-loop delays are
    // accounted on the clock without being waited for (the device model
    // needs no real time, and a download of a large image would otherwise
    // take a second for every million port writes); the calibration still
    // comes out as on real ports.
    void attachSimulatedPort(unsigned lptIndex, pc::ParallelDevice* device, bool realDelays = false);
    // Gives back every parallel port (exit path and signal guard).
    void releasePorts() { ports_.releaseAll(); }
    bool interruptsEnabled() const { return interruptsEnabled_; }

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
    PageSlotBytes pageSlotBlock() override;
    DosAnswer dosReadPageSlot(uint16_t handle, PageSlotBytes buffer, uint16_t count) override;
    DosAnswer dosWritePageSlot(uint16_t handle, ConstPageSlotBytes buffer, uint16_t count) override;

private:
    LinuxMachine(Terminal& terminal, TypedPaths paths);
    void publishLptTable();

    Terminal& terminal_;
    TypedPaths typedPaths_;  // before the tail, which is made from it
    CommandTail tail_;
    ConsoleOutput console_;
    FatalErrorLine fatalError_;
    PosixDisk disk_;
    pc::DosFiles files_{disk_};
    DosKeyboard keyboard_;
    PcVideo video_;
    BiosData bios_;
    FullScreen screen_;
    MonotonicClock clock_;
    CountingLoop loop_;
    pc::IntervalTimer timer_;
    ParallelPorts ports_;
    bool interruptsEnabled_ = true;
    std::array<uint8_t, PageSlotBlockSize> pageSlots_{};
};

}  // namespace quil::host
