#pragma once
// The port traffic as a value change dump (IEEE 1364 VCD) for a waveform
// viewer such as GTKWave: the data lines D0 to D7, the 8-bit data bus as a
// whole, BUSY, and two markers, "read" and "delay", high for the step in
// which a status read or a port delay happened. Every event is one time
// step (timescale 1 us, the nominal length of a port delay); the lines
// start high, as a printer port leaves them.
#include <cstdint>
#include <cstdio>

#include "port_trace.h"

namespace quil::sim {

class VcdTraceWriter final : public PortTraceSink {
public:
    // Writes the header at once; `file` stays the caller's.
    explicit VcdTraceWriter(std::FILE* file);
    void record(const PortEvent& event) override;

private:
    void writeHeader();
    void writeBit(bool value, char id);
    void writeBus(uint8_t value);

    std::FILE* file_;
    uint64_t time_ = 0;
    uint8_t data_ = 0xFF;
    bool busy_ = false;
    bool readMark_ = false;
    bool delayMark_ = false;
};

}  // namespace quil::sim
