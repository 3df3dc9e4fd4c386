#pragma once
// The port traffic as text, one event a line: "W F4" for a data-register
// write, "R 7F" for a status read (two upper-case hex digits each), "D" for
// a completed port delay. At its size limit the trace stops with the line
// "# cut at the size limit: the rest of the traffic is left out" and one
// warning on standard error.
#include <cstdint>
#include <cstdio>

#include "port_trace.h"
#include "trace_file.h"

namespace quil::sim {

class TextTraceWriter final : public PortTraceSink {
public:
    // Writes to `file`, which stays the caller's.
    explicit TextTraceWriter(std::FILE* file, uint64_t limitBytes = TraceDefaultLimitBytes);
    void record(const PortEvent& event) override;

private:
    TraceFile out_;
};

}  // namespace quil::sim
