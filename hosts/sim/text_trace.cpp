#include "text_trace.h"

namespace quil::sim {

namespace {
constexpr char HexDigits[] = "0123456789ABCDEF";
}

void TextTraceWriter::record(const PortEvent& event) {
    if (event.kind == PortEventKind::Delay) {
        std::fputs("D\n", file_);
        return;
    }
    const char line[] = {event.kind == PortEventKind::Write ? 'W' : 'R', ' ', HexDigits[event.value >> 4],
                         HexDigits[event.value & 0x0F], '\n'};
    std::fwrite(line, 1, sizeof line, file_);
}

}  // namespace quil::sim
