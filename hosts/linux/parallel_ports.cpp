#include "linux/parallel_ports.h"

#include <sys/stat.h>

#include <string>

namespace quil::host {

namespace {

constexpr uint16_t StatusRegister = 1;

bool nodeExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

ParallelPorts::ParallelPorts(PpdevPort::Report report, const std::string& nodePrefix) {
    for (unsigned index = 0; index < PortCount; ++index) {
        std::string path = nodePrefix + std::to_string(index);
        if (!nodeExists(path)) continue;
        slots_[index].base = Bases[index];
        slots_[index].device = std::make_unique<PpdevPort>(path, "LPT" + std::to_string(index + 1), report);
    }
}

void ParallelPorts::write(uint16_t port, uint8_t value) {
    Slot* slot = slotAt(port);
    if (slot == nullptr) return;
    slot->lastData = value;
    if (slot->simulated) slot->simulated->dataWritten(value);
    if (slot->device) slot->device->writeData(value);
}

uint8_t ParallelPorts::read(uint16_t port) {
    if (Slot* slot = slotAt(port)) return slot->lastData;  // the data register reads back the latch
    Slot* slot = slotAt(uint16_t(port - StatusRegister));
    if (slot == nullptr) return OpenBus;
    if (slot->simulated) return slot->simulated->status();
    if (slot->device) return slot->device->readStatus();
    return OpenBus;
}

void ParallelPorts::attachSimulated(unsigned index, pc::ParallelDevice* device) {
    releaseAll();
    for (Slot& slot : slots_) slot = Slot{};
    if (index >= PortCount || device == nullptr) return;
    slots_[index].base = Bases[index];
    slots_[index].simulated = device;
}

void ParallelPorts::delayed(uint16_t iterations) {
    for (Slot& slot : slots_)
        if (slot.simulated) slot.simulated->delayed(iterations);
}

void ParallelPorts::releaseAll() {
    for (Slot& slot : slots_)
        if (slot.device) slot.device->release();
}

ParallelPorts::Slot* ParallelPorts::slotAt(uint16_t base) {
    for (Slot& slot : slots_)
        if (slot.base != 0 && slot.base == base) return &slot;
    return nullptr;
}

}  // namespace quil::host
