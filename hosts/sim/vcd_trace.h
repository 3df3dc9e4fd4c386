#pragma once
// The port traffic as a value change dump (IEEE 1364 VCD) for a waveform
// viewer such as GTKWave.
//
// Signals: in scope "lpt1" the data lines D0 to D7, the data register as a
// whole ("D"), BUSY, and two markers, "read" and "delay", high while a
// status read or a port delay takes place; in scope "emulator" the same
// lines under their roles in the link: data (D0), clock (D1), strobe (D2),
// mode (D3) and busy (BUSY). The lines start high, as a printer port
// leaves them.
//
// Time runs as on a PC: each access to a port register takes PortAccessNs
// (an I/O cycle on the PC's bus), each port delay PortDelayNs (the length
// the delay is calibrated to); a line changes at the start of the write
// that changes it.
//
// Size guard: once the dump has reached its limit, the rest of the traffic
// is left out, a comment at the end of the file says so, and one warning
// goes to standard error.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "port_trace.h"
#include "trace_file.h"

namespace quil::sim {

inline constexpr uint32_t PortAccessNs = 1000;
inline constexpr uint32_t PortDelayNs = 1000;

class VcdTraceWriter final : public PortTraceSink {
public:
    // Writes the header at once; `file` stays the caller's.
    explicit VcdTraceWriter(std::FILE* file, uint64_t limitBytes = TraceDefaultLimitBytes);
    void record(const PortEvent& event) override;

    bool cut() const { return out_.cut(); }
    uint64_t now() const { return time_; }

private:
    void writeHeader();
    void writeInitialValues();
    void writeTime(uint64_t time);
    void writeBit(bool value, char id);
    void writeBus(uint8_t value);

    TraceFile out_;
    uint64_t time_ = 0;         // start of the next event, in nanoseconds
    uint64_t timeWritten_ = 0;  // the last time stamp in the file
    uint8_t data_ = 0xFF;
    bool busy_ = false;
};

}  // namespace quil::sim
