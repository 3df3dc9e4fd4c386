#pragma once
// The time base under the PC's interval timer. A clock tells the time in
// units of its own, and how many whole clocks of the timer's input
// (1193182 a second) lie between two of its times, so the timer counts
// from the very moment it was loaded.
#include <stdint.h>

namespace quil::pc {

class TimerClock {
public:
    static constexpr uint64_t ClockHertz = 1193182;

    virtual uint64_t now() = 0;
    virtual uint64_t clocksBetween(uint64_t earlier, uint64_t later) const = 0;
    // The program is about to touch one of the timer's ports. On a clock of
    // simulated time an access to the bus takes time of its own; a real
    // clock moves by itself.
    virtual void busAccess() {}
    // Channel 0 was just programmed (a measurement is about to start): a
    // clock does any preparation of its own now rather than inside it.
    virtual void channelProgrammed() {}

protected:
    ~TimerClock() = default;
};

}  // namespace quil::pc
