/*
 * Works out channel 0's count on demand from the clocks passed since the last load, so nothing has
 * to tick. Control writes set the access order and mode or latch the count, counter writes gather
 * bytes for load, and counter reads return the latched count or else the live one.
 */
#include "pc/interval_timer.h"

namespace quil::pc {

namespace {

constexpr uint8_t ReadBackCommand = 3;     // channel field 11b on the 8254
constexpr uint8_t ReadBackNoCount = 0x20;  // bit 5 clear: latch the counts
constexpr uint8_t ReadBackChannel0 = 0x02;
constexpr uint8_t NothingThere = 0xFF;

}  // namespace

IntervalTimer::IntervalTimer(TimerClock& clock) : clock_(clock), loadedAt_(clock.now()) {}

void IntervalTimer::write(uint16_t port, uint8_t value) {
    clock_.busAccess();
    if (port == ControlPort) writeControl(value);
    if (port == CounterPort) writeCount(value);
}

uint8_t IntervalTimer::read(uint16_t port) {
    clock_.busAccess();
    return port == CounterPort ? readCount() : NothingThere;
}

void IntervalTimer::writeControl(uint8_t value) {
    uint8_t channel = value >> 6;
    if (channel == ReadBackCommand) {
        if ((value & ReadBackNoCount) == 0 && (value & ReadBackChannel0) != 0) latch();
        return;
    }
    if (channel != 0) return;
    uint8_t access = (value >> 4) & 3;
    if (access == 0) {
        latch();
        return;
    }
    clock_.channelProgrammed();
    access_ = access;
    mode_ = (value >> 1) & 7;
    if (mode_ >= 6) mode_ = uint8_t(mode_ - 4);  // 6 and 7 are 2 and 3
    // Both byte sequences restart, so in low/high access the next byte written or read is the low
    // one.
    writeHighNext_ = readHighNext_ = latched_ = false;
}

void IntervalTimer::writeCount(uint8_t value) {
    if (access_ == AccessLow) return load(value);
    if (access_ == AccessHigh) return load(uint16_t(value << 8));
    if (!writeHighNext_) {
        pendingLow_ = value;
        writeHighNext_ = true;
        return;
    }
    writeHighNext_ = false;
    load(uint16_t(pendingLow_ | (value << 8)));
}

uint8_t IntervalTimer::readCount() {
    uint16_t count = latched_ ? latch_ : currentCount();
    bool high = access_ == AccessHigh || (access_ == AccessLowHigh && readHighNext_);
    if (access_ == AccessLowHigh) readHighNext_ = !readHighNext_;
    // readHighNext_ has already flipped, so false means the high byte is being returned. Until
    // then the latch stays, so that both bytes come from one count.
    if (latched_ && (access_ != AccessLowHigh || !readHighNext_)) latched_ = false;  // all of it was read
    return high ? uint8_t(count >> 8) : uint8_t(count & 0xFF);
}

void IntervalTimer::latch() {
    if (latched_) return;
    latch_ = currentCount();
    latched_ = true;
}

void IntervalTimer::load(uint16_t value) {
    // A written 0 loads 65536, which reads back as 0 straight after the load.
    reload_ = value == 0 ? 65536u : value;
    loadedAt_ = clock_.now();
    latched_ = false;
}

uint16_t IntervalTimer::currentCount() {
    uint64_t clocks = clock_.clocksBetween(loadedAt_, clock_.now());
    if (mode_ == 3) {
        // The count falls by two and runs through twice per period: a reload of 5 becomes 4 and
        // reads 4, 2, 4, 2.
        uint32_t even = reload_ >= 2 ? (reload_ & ~1u) : 2u;
        return uint16_t(even - 2 * (clocks % (even / 2)));
    }
    if (mode_ == 2) return uint16_t(reload_ - clocks % reload_);
    // Other modes do not reload: from 3, the count after four clocks is FFFFh.
    return uint16_t(reload_ - clocks % 65536u);
}

}  // namespace quil::pc
