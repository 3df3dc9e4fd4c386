/*
 * Routes the program's byte accesses to the interval timer or to the devices on the parallel
 * ports. in() and out() recognise the port, count the access in tally_ and then act; a port nobody
 * claims, or a wider access, goes to fail_. The timer has no time of its own, so the clock is
 * moved to the current instruction count before the timer is touched.
 */
#include "pc_ports.h"

#include "hex_text.h"

namespace quil::dos_cpu {

namespace {

std::string portName(uint16_t port) { return hexText(port, 4); }

// Channel 0's ports; the program has no business with channels 1 and 2.
bool isTimerPort(uint16_t port) {
    return port == pc::IntervalTimer::CounterPort || port == pc::IntervalTimer::ControlPort;
}

}  // namespace

PcPorts::PcPorts(std::function<void(const std::string&)> fail) : fail_(std::move(fail)) {
    setTimerRate(DefaultCountsPer7000Instructions);
}

// A base of 0 marks a missing port, so it is skipped; otherwise port 0 would pass as a data
// register.
bool PcPorts::isLptData(uint16_t port) const {
    for (uint16_t base : lptBases_)
        if (base && port == base) return true;
    return false;
}

bool PcPorts::isLptStatus(uint16_t port) const {
    for (uint16_t base : lptBases_)
        if (base && port == uint16_t(base + 1)) return true;
    return false;
}

pc::ParallelDevice* PcPorts::device(uint16_t base) const {
    // find rather than [], which would add an empty entry and is not allowed in a const method.
    auto found = devices_.find(base);
    return found == devices_.end() ? nullptr : found->second;
}

void PcPorts::delayed(uint32_t iterations) {
    for (const auto& [base, device] : devices_)
        if (device) device->delayed(uint16_t(iterations));
}

// The count must not go back between calls: the clock subtracts the previous one as an unsigned
// number.
void PcPorts::runTimerTo(uint64_t instructions) { clock_.advanceTo(instructions); }

void PcPorts::noteAccess(uint16_t port, bool interruptsOn) {
    if (isTimerPort(port)) {
        ++tally_.timerAccesses;
        if (interruptsOn) ++tally_.timerAccessesInterruptsOn;
    } else if (!interruptsOn) {
        ++tally_.lptAccessesInterruptsOff;
    }
}

uint8_t PcPorts::in(uint16_t port, int size, uint64_t instructions, bool interruptsOn) {
    if (size != 1) {
        fail_("in of " + std::to_string(size) + " bytes from port " + portName(port));
        return 0xFF;
    }
    if (port == pc::IntervalTimer::CounterPort) {
        noteAccess(port, interruptsOn);
        // Must come before the read, or the counter would show the time of the previous access.
        runTimerTo(instructions);
        const uint8_t value = timer_.read(port);
        tally_.timerLog.push_back("R40 " + hexText(value, 2).substr(0, 2));
        // Shifts the new byte in from the top: reading 34h and then 12h gives 3400h, then 1234h.
        tally_.lastCounterRead = uint16_t((tally_.lastCounterRead >> 8) | (value << 8));
        return value;
    }
    if (isLptStatus(port)) {
        noteAccess(port, interruptsOn);
        ++tally_.lptReads;
        // The status register is at base + 1, so one less finds the device. A port without a
        // device reads FFh.
        pc::ParallelDevice* attached = device(uint16_t(port - 1));
        return attached ? attached->status() : 0xFF;
    }
    if (isLptData(port)) {
        noteAccess(port, interruptsOn);
        auto last = lastData_.find(port);
        return last == lastData_.end() ? 0xFF : last->second;
    }
    // A read of 43h ends here too, since only the counter port can be read.
    fail_("in from port " + portName(port) + ", which this PC does not imitate");
    return 0xFF;
}

void PcPorts::out(uint16_t port, int size, uint8_t value, uint64_t instructions, bool interruptsOn) {
    if (size != 1) {
        fail_("out of " + std::to_string(size) + " bytes to port " + portName(port));
        return;
    }
    if (isTimerPort(port)) {
        noteAccess(port, interruptsOn);
        runTimerTo(instructions);
        timer_.write(port, value);
        tally_.timerLog.push_back((port == pc::IntervalTimer::ControlPort ? "W43 " : "W40 ") +
                                  hexText(value, 2).substr(0, 2));
        return;
    }
    if (isLptData(port)) {
        noteAccess(port, interruptsOn);
        ++tally_.lptWrites;
        ++tally_.lptWritesTo[port];
        // Remembered even with no device attached, so that in() can give the byte back.
        lastData_[port] = value;
        if (pc::ParallelDevice* attached = device(port)) attached->dataWritten(value);
        return;
    }
    fail_("out to port " + portName(port) + ", which this PC does not imitate");
}

}  // namespace quil::dos_cpu
