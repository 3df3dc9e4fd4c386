/*
 * Turns each port event into one short line of text, asking the size guard before each line, so
 * the cut falls between lines.
 */
#include "text_trace.h"

namespace quil::sim {

namespace {
constexpr char HexDigits[] = "0123456789ABCDEF";
constexpr char CutNote[] = "# cut at the size limit: the rest of the traffic is left out\n";
}  // namespace

TextTraceWriter::TextTraceWriter(std::FILE* file, uint64_t limitBytes) : out_(file, limitBytes, CutNote, "trace") {}

void TextTraceWriter::record(const PortEvent& event) {
    if (!out_.open()) return;
    if (event.kind == PortEventKind::Delay) {
        out_.put("D\n", 2);
        return;
    }
    // The high nibble comes first: 0xF4 picks index 15, then 4, giving "F4".
    const char line[] = {event.kind == PortEventKind::Write ? 'W' : 'R', ' ', HexDigits[event.value >> 4],
                         HexDigits[event.value & 0x0F], '\n'};
    out_.put(line, sizeof line);
}

}  // namespace quil::sim
