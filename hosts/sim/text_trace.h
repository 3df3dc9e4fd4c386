#pragma once
// The port traffic as text, one event a line: "W F4" for a data-register
// write, "R 7F" for a status read (two upper-case hex digits each), "D" for
// a completed port delay.
#include <cstdio>

#include "port_trace.h"

namespace quil::sim {

class TextTraceWriter final : public PortTraceSink {
public:
    // Writes to `file`, which stays the caller's.
    explicit TextTraceWriter(std::FILE* file) : file_(file) {}
    void record(const PortEvent& event) override;

private:
    std::FILE* file_;
};

}  // namespace quil::sim
