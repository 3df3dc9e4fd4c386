#pragma once
// The PC as the program sees it, imitated once for every host that is not
// a real PC: the DOS file services over a disk, the interval timer over a
// clock, the keyboard over a key source, video memory and the video BIOS,
// the BIOS data area, the command tail, the parallel ports on their bus,
// the interrupt flag and the page-slot block. A host supplies the backends
// and the few things only it knows, through the hooks below: where console
// output goes, how to wait for a key, how the run ends, how long a
// counting loop takes.
//
// The video BIOS as a PC's: setting a mode clears that mode's video memory
// (B000h for mode 7, else B800h) with blanks of attribute 07h unless bit 7
// of the mode is set, gives the cursor its normal shape, and describes the
// mode's screen in the BIOS data (40 columns for modes 0, 1, 4 and 5, else
// 80; 25 rows; the mode at 49h).
#include <stdint.h>

#include <vector>

#include "machine/machine.h"
#include "pc/bios_data.h"
#include "pc/command_tail.h"
#include "pc/disk_backend.h"
#include "pc/dos_files.h"
#include "pc/dos_keyboard.h"
#include "pc/interval_timer.h"
#include "pc/key_source.h"
#include "pc/parallel_bus.h"
#include "pc/pc_video.h"
#include "pc/timer_clock.h"

namespace quil::pc {

class PcMachine : public Machine {
public:
    PcMachine(DiskBackend& disk, TimerClock& clock, KeySource& keys);
    PcMachine(const PcMachine&) = delete;
    PcMachine& operator=(const PcMachine&) = delete;

    // --- the parts, for the host and its tests ---
    DosFiles& files() { return files_; }
    const DosFiles& files() const { return files_; }
    IntervalTimer& timer() { return timer_; }
    PcVideo& video() { return video_; }
    const PcVideo& video() const { return video_; }
    BiosData& bios() { return bios_; }
    CommandTail& commandTail() { return tail_; }
    ParallelBus& parallelPorts() { return ports_; }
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

protected:
    ~PcMachine() = default;

    // --- what the host adds ---
    // DOS character output.
    virtual void consoleOut(uint8_t character) = 0;
    // A poll of the keyboard found nothing; a key byte was delivered.
    virtual void noKeyWaiting() {}
    virtual void keyDelivered() {}
    // The program gives up its time slice while it waits for a key.
    virtual void idle() = 0;
    // The end of the run; never returns.
    [[noreturn]] virtual void terminate(uint8_t returnCode) = 0;
    // The program changed the cursor shape.
    virtual void cursorShapeChanged() {}
    // Every port access, after it acted (`value` as written or read).
    virtual void portAccessed(uint16_t /*port*/, bool /*written*/, uint8_t /*value*/) {}
    // The time of `passes` (1 to 65536) passes of the counting loop.
    virtual void runLoop(uint32_t passes) = 0;

private:
    static constexpr uint8_t PageSlotFill = 0xCC;  // not zero, so a slot read before it is filled shows

    DosFiles files_;
    IntervalTimer timer_;
    DosKeyboard keyboard_;
    PcVideo video_;
    BiosData bios_;
    CommandTail tail_;
    ParallelBus ports_;
    bool interruptsEnabled_ = true;
    std::vector<uint8_t> pageSlots_;  // apart from the rest, as the block lies outside the data segment on DOS
};

}  // namespace quil::pc
