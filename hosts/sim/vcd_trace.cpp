/*
 * Turns port events into value changes on a simulated time line. The constructor writes the
 * declarations and the starting levels, which must precede the first event. After that, each event
 * advances the clock by its duration, and only lines that differ from the remembered levels are
 * written, under a time stamp shared by changes at the same moment.
 */
#include "vcd_trace.h"

#include <cinttypes>

namespace quil::sim {

namespace {
// Identifier codes: D0..D7 are '0'..'7'.
constexpr char BusyId = 'b';
constexpr char BusId = 'd';
constexpr char ReadId = 'r';
constexpr char DelayId = 'w';

struct Role {
    const char* name;
    char id;
};
// These reuse the identifier codes of D0 to D3 and BUSY, so one value change moves both the port
// line and its role.
constexpr Role Roles[] = {{"data", '0'}, {"clock", '1'}, {"strobe", '2'}, {"mode", '3'}, {"busy", BusyId}};

uint32_t durationOf(PortEventKind kind) { return kind == PortEventKind::Delay ? PortDelayNs : PortAccessNs; }
constexpr char CutNote[] = "$comment trace cut at its size limit: the rest of the traffic is left out $end\n";
}  // namespace

VcdTraceWriter::VcdTraceWriter(std::FILE* file, uint64_t limitBytes) : out_(file, limitBytes, CutNote, "VCD trace") {
    writeHeader();
    writeInitialValues();
}

void VcdTraceWriter::writeHeader() {
    char line[64];
    out_.put("$version quil-sim parallel port trace $end\n$timescale 1 ns $end\n$scope module lpt1 $end\n");
    for (int bit = 0; bit < 8; ++bit) {
        std::snprintf(line, sizeof line, "$var wire 1 %c D%d $end\n", '0' + bit, bit);
        out_.put(line);
    }
    std::snprintf(line, sizeof line, "$var wire 8 %c D [7:0] $end\n$var wire 1 %c BUSY $end\n", BusId, BusyId);
    out_.put(line);
    std::snprintf(line, sizeof line, "$var wire 1 %c read $end\n$var wire 1 %c delay $end\n", ReadId, DelayId);
    out_.put(line);
    out_.put("$upscope $end\n$scope module emulator $end\n");
    for (const Role& role : Roles) {
        std::snprintf(line, sizeof line, "$var wire 1 %c %s $end\n", role.id, role.name);
        out_.put(line);
    }
    out_.put("$upscope $end\n$enddefinitions $end\n");
}

void VcdTraceWriter::writeInitialValues() {
    // This stamp matches the initial timeWritten_ of 0, so an event starting at time 0 adds no
    // second "#0".
    out_.put("#0\n$dumpvars\n");
    for (int bit = 0; bit < 8; ++bit) writeBit((data_ >> bit) & 1, char('0' + bit));
    writeBus(data_);
    writeBit(busy_, BusyId);
    writeBit(false, ReadId);
    writeBit(false, DelayId);
    out_.put("$end\n");
}

void VcdTraceWriter::writeTime(uint64_t time) {
    if (time == timeWritten_) return;
    char line[32];
    out_.put(line, size_t(std::snprintf(line, sizeof line, "#%" PRIu64 "\n", time)));
    timeWritten_ = time;
}

void VcdTraceWriter::writeBit(bool value, char id) {
    const char line[] = {value ? '1' : '0', id, '\n'};
    out_.put(line, sizeof line);
}

void VcdTraceWriter::writeBus(uint8_t value) {
    char line[12] = {'b'};
    // VCD puts the highest bit first: 0xF4 becomes "b11110100 d".
    for (int bit = 0; bit < 8; ++bit) line[1 + bit] = (value >> (7 - bit)) & 1 ? '1' : '0';
    line[9] = ' ';
    line[10] = BusId;
    line[11] = '\n';
    out_.put(line, sizeof line);
}

// A line changes at the start of the access that changes it; the read and
// delay markers are pulses as long as the access or the delay.
void VcdTraceWriter::record(const PortEvent& event) {
    // Asked once per event, so a marker pulse is not cut between its two edges; after the cut the
    // clock stands still too.
    if (!out_.open()) return;
    const uint64_t start = time_;
    time_ += durationOf(event.kind);
    if (event.kind == PortEventKind::Write && event.value != data_) {
        writeTime(start);
        // Going from 0xFF to 0xF4 gives 0x0B, so only D0, D1 and D3 are written, then the whole
        // bus.
        const uint8_t changed = data_ ^ event.value;
        for (int bit = 0; bit < 8; ++bit)
            if ((changed >> bit) & 1) writeBit((event.value >> bit) & 1, char('0' + bit));
        writeBus(data_ = event.value);
    }
    if (event.busy != busy_) {
        writeTime(start);
        writeBit(busy_ = event.busy, BusyId);
    }
    if (event.kind == PortEventKind::Write) return;
    const char marker = event.kind == PortEventKind::Read ? ReadId : DelayId;
    writeTime(start);
    writeBit(true, marker);
    // The clock already stands at the event's end: a first read writes "1r" at 0 and "0r" at 1000.
    writeTime(time_);
    writeBit(false, marker);
}

}  // namespace quil::sim
