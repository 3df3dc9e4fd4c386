/*
 * Keeps a list with at most one device for each base address and searches it on every port access,
 * so a port that matches no entry falls through to the open-bus answer.
 */
#include "pc/parallel_bus.h"

namespace quil::pc {

namespace {

constexpr uint16_t StatusRegister = 1;

}  // namespace

void ParallelBus::attach(uint16_t base, ParallelDevice* device) {
    // The loop must stop after the erase, which leaves its iterator invalid.
    for (auto it = attached_.begin(); it != attached_.end(); ++it)
        if (it->base == base) {
            attached_.erase(it);
            break;
        }
    if (device) attached_.push_back({base, device, OpenBus});
}

ParallelDevice* ParallelBus::deviceAt(uint16_t base) const {
    for (const Attached& port : attached_)
        if (port.base == base) return port.device;
    return nullptr;
}

bool ParallelBus::write(uint16_t port, uint8_t value) {
    for (Attached& attached : attached_)
        if (attached.base == port) {
            // Reads of the base are answered from this copy and never reach the device.
            attached.lastData = value;
            attached.device->dataWritten(value);
            return true;
        }
    return false;
}

uint8_t ParallelBus::read(uint16_t port) {
    for (Attached& attached : attached_) {
        // With base 378h, a read of 379h asks the device afresh each time.
        if (attached.base + StatusRegister == port) return attached.device->status();
        if (attached.base == port) return attached.lastData;
    }
    return OpenBus;
}

void ParallelBus::delayed(uint16_t iterations) {
    for (Attached& attached : attached_) attached.device->delayed(iterations);
}

}  // namespace quil::pc
