#pragma once
// Channel 0 of the PC's 8253/8254 interval timer (ports 40h to 43h),
// imitated from the host's clock: the counter is worked out from the time
// that passed since it was loaded, at 1193182 timer clocks per second, so a
// program that measures something against it measures real time.
//
// - Mode 3 (square wave) counts down by 2 per clock from the reload value
//   (an odd value is taken as the even value below it), so it reads only
//   even values; mode 2 counts down by 1 and reloads after 1; the one-shot
//   modes count down by 1 through 0 to FFFFh. A reload value of 0 is 65536
//   (which reads as 0). BCD counting is not imitated (binary always).
// - Control port 43h: a control word for channel 0 sets its access (low
//   byte, high byte, or low then high) and mode; the latch command (00h)
//   and the 8254's read-back command freeze the count until it has been
//   read. Channels 1 and 2 are not imitated; their commands are ignored.
// - Port 40h: writes load the count (counting restarts when it is
//   complete), reads give the latched or the running count, low byte then
//   high byte when the access asks for both.
// Until the program programs it, the channel runs as the BIOS leaves it:
// mode 3, reload 65536, loaded when the imitation was made.
#include <stdint.h>

#include "linux/host_clock.h"

namespace quil::host {

class PitImitation {
public:
    static constexpr uint64_t ClockHertz = 1193182;
    static constexpr uint16_t CounterPort = 0x40;
    static constexpr uint16_t ControlPort = 0x43;

    explicit PitImitation(HostClock& clock);

    static bool ownsPort(uint16_t port) { return port >= CounterPort && port <= ControlPort; }
    void write(uint16_t port, uint8_t value);
    uint8_t read(uint16_t port);

    // The count at this moment, without a latch.
    uint16_t currentCount() const;
    uint8_t mode() const { return mode_; }

private:
    static constexpr uint8_t AccessLow = 1, AccessHigh = 2, AccessLowHigh = 3;

    void writeControl(uint8_t value);
    void writeCount(uint8_t value);
    uint8_t readCount();
    void latch();
    void load(uint16_t value);
    uint64_t clocksSinceLoad() const;

    HostClock& clock_;
    uint64_t loadedAt_;          // host nanoseconds
    uint32_t reload_ = 65536;
    uint8_t mode_ = 3;
    uint8_t access_ = AccessLowHigh;
    bool writeHighNext_ = false;
    uint8_t pendingLow_ = 0;
    bool readHighNext_ = false;
    bool latched_ = false;
    uint16_t latch_ = 0;
};

}  // namespace quil::host
