/*
 * Answers the timer's ports from elapsed host time instead of a running counter. A control word
 * sets how the count is accessed and its mode, load() notes the reload value and the moment, and
 * each count is then computed from the time since that moment. A latch holds one computed count
 * until readCount has handed out all of it.
 */
#include "linux/pit_imitation.h"

namespace quil::host {

namespace {

constexpr uint8_t ReadBackCommand = 3;   // channel field 11b on the 8254
constexpr uint8_t ReadBackNoCount = 0x20;  // bit 5 clear: latch the counts
constexpr uint8_t ReadBackChannel0 = 0x02;

}  // namespace

PitImitation::PitImitation(HostClock& clock) : clock_(clock), loadedAt_(clock.nanoseconds()) {}

void PitImitation::write(uint16_t port, uint8_t value) {
    if (port == ControlPort) writeControl(value);
    if (port == CounterPort) writeCount(value);
}

uint8_t PitImitation::read(uint16_t port) { return port == CounterPort ? readCount() : 0xFF; }

void PitImitation::writeControl(uint8_t value) {
    uint8_t channel = value >> 6;
    if (channel == ReadBackCommand) {
        // Bit 5 works inverted: C2h latches channel 0, E2h does not.
        if ((value & ReadBackNoCount) == 0 && (value & ReadBackChannel0) != 0) latch();
        return;
    }
    if (channel != 0) return;
    uint8_t access = (value >> 4) & 3;
    if (access == 0) {
        latch();
        return;
    }
    // Programming the channel starts a measurement of the counting loop:
    // the clock does its own one-time preparation now, not inside it.
    clock_.prepareForWaits();
    access_ = access;
    mode_ = (value >> 1) & 7;
    if (mode_ >= 6) mode_ = uint8_t(mode_ - 4);  // 6 and 7 are 2 and 3
    // Byte pairs start again at the low byte, and a count still latched is dropped.
    writeHighNext_ = readHighNext_ = latched_ = false;
}

void PitImitation::writeCount(uint8_t value) {
    if (access_ == AccessLow) return load(value);
    if (access_ == AccessHigh) return load(uint16_t(value << 8));
    // The first byte of a pair is only kept; the old count runs on until the second arrives.
    if (!writeHighNext_) {
        pendingLow_ = value;
        writeHighNext_ = true;
        return;
    }
    writeHighNext_ = false;
    load(uint16_t(pendingLow_ | (value << 8)));
}

uint8_t PitImitation::readCount() {
    uint16_t count = latched_ ? latch_ : currentCount();
    bool high = access_ == AccessHigh || (access_ == AccessLowHigh && readHighNext_);
    if (access_ == AccessLowHigh) readHighNext_ = !readHighNext_;
    // readHighNext_ has already been flipped here: it is true after the low byte, which keeps the
    // latch, and false after the high byte, which ends it.
    if (latched_ && (access_ != AccessLowHigh || !readHighNext_)) latched_ = false;  // all of it was read
    return high ? uint8_t(count >> 8) : uint8_t(count & 0xFF);
}

void PitImitation::latch() {
    if (latched_) return;  // a second latch before the first is read is ignored
    latch_ = currentCount();
    latched_ = true;
}

void PitImitation::load(uint16_t value) {
    reload_ = value == 0 ? 65536u : value;
    loadedAt_ = clock_.nanoseconds();
    latched_ = false;
}

// Whole seconds and the rest are converted apart, because nanoseconds times ClockHertz would
// overflow 64 bits after about 4.3 hours.
uint64_t PitImitation::clocksSinceLoad() const {
    uint64_t elapsed = clock_.nanoseconds() - loadedAt_;
    constexpr uint64_t perSecond = 1000000000u;
    return elapsed / perSecond * ClockHertz + elapsed % perSecond * ClockHertz / perSecond;
}

uint16_t PitImitation::currentCount() const {
    uint64_t clocks = clocksSinceLoad();
    if (mode_ == 3) {
        // At least 2, or a reload of 1 would divide by zero below. A reload of 5 counts as 4 and
        // reads 4, 2, 4, 2.
        uint32_t even = reload_ >= 2 ? (reload_ & ~1u) : 2u;
        return uint16_t(even - 2 * (clocks % (even / 2)));
    }
    if (mode_ == 2) return uint16_t(reload_ - clocks % reload_);
    // The cast wraps below zero: a reload of 3 reads 3, 2, 1, 0, FFFFh.
    return uint16_t(reload_ - clocks % 65536u);
}

}  // namespace quil::host
