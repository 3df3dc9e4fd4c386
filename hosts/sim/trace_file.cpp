/*
 * Guards a trace's size: open() is asked before each entry, while put() writes and counts without
 * checking, so the last entry may pass the limit.
 */
#include "trace_file.h"

#include <cinttypes>
#include <cstring>

namespace quil::sim {

bool TraceFile::open() {
    if (cut_) return false;
    if (written_ < limit_) return true;
    std::fputs(cutNote_, file_);
    std::fflush(file_);
    // A limit of whole mebibytes is reported in MiB: 512 << 20 prints as "512 MiB".
    const bool mebibytes = limit_ % (uint64_t(1) << 20) == 0;
    std::fprintf(stderr, "quil-sim: the %s reached %" PRIu64 " %s; the rest of the traffic is left out\n", traceName_,
                 mebibytes ? limit_ >> 20 : limit_, mebibytes ? "MiB" : "bytes");
    cut_ = true;
    return false;
}

void TraceFile::put(const char* text, size_t length) {
    std::fwrite(text, 1, length, file_);
    written_ += length;
}

void TraceFile::put(const char* text) { put(text, std::strlen(text)); }

}  // namespace quil::sim
