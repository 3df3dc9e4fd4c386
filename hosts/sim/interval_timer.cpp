/*
 * Models counter channel 0 without ticking it: the count is worked out on demand from now_, the
 * time of the last load and the reload value. Each port access first moves now_ on, so even a bare
 * polling loop sees time pass.
 */
#include "sim/interval_timer.h"

namespace quil::sim {

uint16_t IntervalTimer::currentCount() const {
    uint64_t elapsed = (now_ - loadedAt_) / TicksPerCount;
    // Runs from reload_ down to 1 and starts over: with a reload of 1000, 2300 counts later it
    // reads 700.
    uint32_t value = reload_ - uint32_t(elapsed % reload_);
    return uint16_t(value);  // a full 65536 reads as 0
}

void IntervalTimer::write(uint16_t port, uint8_t value) {
    now_ += uint64_t(AccessCounts) * TicksPerCount;
    if (port == ControlPort)
        writeControl(value);
    else if (port == CounterPort)
        writeCount(value);
}

uint8_t IntervalTimer::read(uint16_t port) {
    now_ += uint64_t(AccessCounts) * TicksPerCount;
    if (port == CounterPort)
        return readCount();
    return 0xFF;  // the control register cannot be read
}

void IntervalTimer::writeControl(uint8_t value) {
    uint8_t channel = value >> 6;
    if (channel != 0)
        return;  // channels 1 and 2 and the read-back command are not modelled
    uint8_t access = (value >> 4) & 3;
    if (access == 0) {
        // A second latch command before the first is read out is ignored, so the earlier count
        // stands.
        if (!latched_) {
            latched_ = true;
            latch_ = currentCount();
        }
        return;
    }
    accessMode_ = access;
    mode_ = (value >> 1) & 7;
    writeHighNext_ = false;
    readHighNext_ = false;
    latched_ = false;
}

void IntervalTimer::writeCount(uint8_t value) {
    switch (accessMode_) {
    case 1:
        loadCount(value);
        break;
    case 2:
        loadCount(uint32_t(value) << 8);
        break;
    default:
        // Low byte first; the old count keeps running until the high byte arrives. 0x34 then 0x12
        // loads 0x1234.
        if (!writeHighNext_) {
            pendingLow_ = value;
            writeHighNext_ = true;
        } else {
            writeHighNext_ = false;
            loadCount(uint32_t(value) << 8 | pendingLow_);
        }
        break;
    }
}

void IntervalTimer::loadCount(uint32_t value) {
    // A written 0 means 65536, which also keeps the modulo in currentCount() from dividing by
    // zero.
    reload_ = value == 0 ? 65536 : value;
    loadedAt_ = now_;
}

uint8_t IntervalTimer::readCount() {
    uint16_t value = latched_ ? latch_ : currentCount();
    uint8_t byte;
    switch (accessMode_) {
    case 1:
        byte = uint8_t(value);
        latched_ = false;
        break;
    case 2:
        byte = uint8_t(value >> 8);
        latched_ = false;
        break;
    default:
        byte = readHighNext_ ? uint8_t(value >> 8) : uint8_t(value);
        // The latch is held until the high byte is read, so both bytes come from the same count.
        if (readHighNext_)
            latched_ = false;
        readHighNext_ = !readHighNext_;
        break;
    }
    return byte;
}

}  // namespace quil::sim
