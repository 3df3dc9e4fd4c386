/*
 * Filters the recorded events down to the written bytes, keeping their order and repeats.
 */
#include "port_trace.h"

namespace quil::sim {

std::vector<uint8_t> PortTraceRecorder::writes() const {
    std::vector<uint8_t> bytes;
    for (const PortEvent& event : events_)
        if (event.kind == PortEventKind::Write) bytes.push_back(event.value);
    return bytes;
}

}  // namespace quil::sim
