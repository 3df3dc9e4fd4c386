#pragma once
// A DOS executable (MZ) taken apart as DOS's loader sees it: the load
// module, the segment fix-ups, the entry point and stack relative to the
// load segment, and the memory it asks for beyond the module.
#include <cstdint>
#include <string>
#include <vector>

namespace quil::dos_cpu {

struct SegmentFixup {
    uint16_t offset;
    uint16_t segment;  // relative to the load segment
};

struct MzExecutable {
    std::vector<uint8_t> module;
    std::vector<SegmentFixup> fixups;
    uint16_t ip = 0, cs = 0, sp = 0, ss = 0;
    uint16_t minParagraphs = 0, maxParagraphs = 0;

    // Paragraphs the loaded module fills.
    uint32_t moduleParagraphs() const { return uint32_t((module.size() + 15) / 16); }
};

// Parses `file`; on a malformed file returns false with `error` saying why
// (no "MZ", a size or table that runs past the file, a fix-up outside the
// module).
bool parseMz(const std::vector<uint8_t>& file, MzExecutable& executable, std::string& error);

}  // namespace quil::dos_cpu
