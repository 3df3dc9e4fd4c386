// Sizing the port delay: the empty counting loop is timed against channel 0
// of the interval timer, so that delayCount iterations last about one
// microsecond whatever the speed of the processor.
#include "link/emulator_link.h"

namespace quil {

namespace {

constexpr uint16_t TimerChannel0 = 0x40;
constexpr uint16_t TimerControl = 0x43;
// Channel 0, low byte then high byte, mode 3 (square wave), binary count.
constexpr uint8_t Channel0SquareWave = 0x36;
// Counter latch command for channel 0.
constexpr uint8_t LatchChannel0 = 0x00;

constexpr uint16_t MeasuredIterations = 7000;
// Timer counts that 7000 iterations take when each lasts one microsecond
// (mode 3 counts down by two per 1.193182 MHz clock).
constexpr uint16_t CountsForOneMicrosecondLoops = 16704;

uint16_t readChannel0(Machine& machine) {
    machine.portOut(TimerControl, LatchChannel0);
    const uint8_t low = machine.portIn(TimerChannel0);
    const uint8_t high = machine.portIn(TimerChannel0);
    return uint16_t(low | (high << 8));
}

uint8_t channel0HighByte(Machine& machine) { return uint8_t(readChannel0(machine) >> 8); }

// Programs channel 0 to the standard PC setting: reload value 65536.
void startSquareWave(Machine& machine) {
    machine.portOut(TimerControl, Channel0SquareWave);
    machine.portOut(TimerChannel0, 0x00);
    machine.portOut(TimerChannel0, 0x00);
}

// Returns just after the counter has been reloaded: first waits for the end
// of the count-down in progress, then for the restart.
void waitForReload(Machine& machine) {
    while (channel0HighByte(machine) != 0) {}
    while (channel0HighByte(machine) == 0) {}
}

}  // namespace

void EmulatorLink::calibrateDelay() {
    machine_.disableInterrupts();
    startSquareWave(machine_);
    waitForReload(machine_);
    machine_.countingLoop(MeasuredIterations);
    const uint16_t elapsed = uint16_t(~readChannel0(machine_));
    machine_.enableInterrupts();
    // A real timer in mode 3 never leaves T at 0; a timer that did not move
    // at all is taken as the fastest measurable loop rather than divided by.
    const uint16_t measured = elapsed == 0 ? 1 : elapsed;
    delayCount_ = uint16_t(CountsForOneMicrosecondLoops / measured + 1);
}

}  // namespace quil
