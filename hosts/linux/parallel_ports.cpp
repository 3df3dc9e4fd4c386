/*
 * Fills the four LPT slots, either with a ppdev port for each device node found or with one
 * simulated device. A slot's base address and its attachment on the bus are set together, so a
 * base of 0 means nothing answers there.
 */
#include "linux/parallel_ports.h"

#include <sys/stat.h>

#include <string>

namespace quil::host {

namespace {

bool nodeExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

ParallelPorts::ParallelPorts(pc::ParallelBus& bus, PpdevPort::Report report, const std::string& nodePrefix)
    : bus_(bus) {
    for (unsigned index = 0; index < PortCount; ++index) {
        std::string path = nodePrefix + std::to_string(index);
        if (!nodeExists(path)) continue;
        bases_[index] = Bases[index];
        real_[index] = std::make_unique<PpdevPort>(path, "LPT" + std::to_string(index + 1), report);
        bus_.attach(Bases[index], real_[index].get());
    }
}

void ParallelPorts::attachSimulated(unsigned index, pc::ParallelDevice* device) {
    // The real ports are let go and taken off the bus first, so that the device ends up alone on
    // it. A bad index or a null device leaves no LPT at all.
    releaseAll();
    bus_.detachAll();
    bases_.fill(0);
    if (index >= PortCount || device == nullptr) return;
    bases_[index] = Bases[index];
    bus_.attach(Bases[index], device);
}

void ParallelPorts::releaseAll() {
    for (auto& port : real_)
        if (port) port->release();
}

}  // namespace quil::host
