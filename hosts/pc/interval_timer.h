#pragma once
// Channel 0 of the PC's 8253/8254 interval timer (ports 40h to 43h), worked
// out from a clock (timer_clock.h): the count is what the chip would show
// after the clocks that passed since it was loaded.
//
// - Mode 3 (square wave), the one the BIOS and the program use, counts
//   down by 2 per clock from the reload value, so it reads only even
//   values: N, N-2, ..., 2, then N again (N = 65536 reads as 0). An odd
//   reload value runs as the even value below it (the chip makes one of
//   its two half-waves a clock longer; the count read is the same).
// - Mode 2 (rate generator) counts down by 1 and reloads after 1: N, N-1,
//   ..., 1, N, ...
// - Modes 0, 1, 4 and 5 count down by 1 through 0 to FFFFh and on. Modes 6
//   and 7 are modes 2 and 3. The chip's BCD counting is not imitated.
// - Port 43h: a control word for channel 0 sets the access (low byte, high
//   byte, or low then high) and the mode; the latch command (access 0) and
//   the 8254's read-back command freeze the count until all of it has been
//   read, and a second latch before that is ignored. Commands for channels
//   1 and 2 are ignored; port 43h reads FFh.
// - Port 40h: writes load the count (counting restarts when it is
//   complete); reads give the latched or the running count, low byte then
//   high byte when the access asks for both. Ports 41h and 42h (channels 1
//   and 2) take writes and read FFh.
// Until the program programs it, channel 0 runs as the BIOS leaves it:
// mode 3, reload 65536, loaded when the timer was made.
#include <stdint.h>

#include "pc/timer_clock.h"

namespace quil::pc {

class IntervalTimer {
public:
    static constexpr uint16_t CounterPort = 0x40;
    static constexpr uint16_t ControlPort = 0x43;

    explicit IntervalTimer(TimerClock& clock);

    static bool ownsPort(uint16_t port) { return port >= CounterPort && port <= ControlPort; }
    void write(uint16_t port, uint8_t value);
    uint8_t read(uint16_t port);

    // The count at this moment, without a latch.
    uint16_t currentCount();
    uint8_t mode() const { return mode_; }
    uint32_t reloadValue() const { return reload_; }

private:
    static constexpr uint8_t AccessLow = 1, AccessHigh = 2, AccessLowHigh = 3;

    void writeControl(uint8_t value);
    void writeCount(uint8_t value);
    uint8_t readCount();
    void latch();
    void load(uint16_t value);

    TimerClock& clock_;
    uint64_t loadedAt_;  // the clock's time
    uint32_t reload_ = 65536;
    uint8_t mode_ = 3;
    uint8_t access_ = AccessLowHigh;
    bool writeHighNext_ = false;
    uint8_t pendingLow_ = 0;
    bool readHighNext_ = false;
    bool latched_ = false;
    uint16_t latch_ = 0;
};

}  // namespace quil::pc
