#include "vcd_trace.h"

#include <cinttypes>

namespace quil::sim {

namespace {
// Identifier codes: D0..D7 are '0'..'7'.
constexpr char BusyId = 'b';
constexpr char BusId = 'd';
constexpr char ReadId = 'r';
constexpr char DelayId = 'w';
}  // namespace

VcdTraceWriter::VcdTraceWriter(std::FILE* file) : file_(file) { writeHeader(); }

void VcdTraceWriter::writeHeader() {
    std::fputs("$version quil-sim parallel port trace $end\n$timescale 1 us $end\n$scope module lpt1 $end\n", file_);
    for (int line = 0; line < 8; ++line) std::fprintf(file_, "$var wire 1 %c D%d $end\n", '0' + line, line);
    std::fprintf(file_, "$var wire 8 %c data [7:0] $end\n", BusId);
    std::fprintf(file_, "$var wire 1 %c BUSY $end\n", BusyId);
    std::fprintf(file_, "$var wire 1 %c read $end\n", ReadId);
    std::fprintf(file_, "$var wire 1 %c delay $end\n", DelayId);
    std::fputs("$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n", file_);
    for (int line = 0; line < 8; ++line) writeBit((data_ >> line) & 1, char('0' + line));
    writeBus(data_);
    writeBit(busy_, BusyId);
    writeBit(false, ReadId);
    writeBit(false, DelayId);
    std::fputs("$end\n", file_);
}

void VcdTraceWriter::writeBit(bool value, char id) {
    const char line[] = {value ? '1' : '0', id, '\n'};
    std::fwrite(line, 1, sizeof line, file_);
}

void VcdTraceWriter::writeBus(uint8_t value) {
    char line[12] = {'b'};
    for (int bit = 0; bit < 8; ++bit) line[1 + bit] = (value >> (7 - bit)) & 1 ? '1' : '0';
    line[9] = ' ';
    line[10] = BusId;
    line[11] = '\n';
    std::fwrite(line, 1, sizeof line, file_);
}

void VcdTraceWriter::record(const PortEvent& event) {
    std::fprintf(file_, "#%" PRIu64 "\n", ++time_);
    const bool read = event.kind == PortEventKind::Read;
    const bool delay = event.kind == PortEventKind::Delay;
    if (event.kind == PortEventKind::Write && event.value != data_) {
        const uint8_t changed = data_ ^ event.value;
        for (int line = 0; line < 8; ++line)
            if ((changed >> line) & 1) writeBit((event.value >> line) & 1, char('0' + line));
        writeBus(event.value);
        data_ = event.value;
    }
    if (event.busy != busy_) writeBit(busy_ = event.busy, BusyId);
    if (read != readMark_) writeBit(readMark_ = read, ReadId);
    if (delay != delayMark_) writeBit(delayMark_ = delay, DelayId);
}

}  // namespace quil::sim
