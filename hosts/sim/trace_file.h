#pragma once
// The output file of a trace writer, with a size guard: once `limit` bytes
// are written, put() writes nothing more; the first refusal writes the
// writer's closing note (`cutNote`) and one warning on standard error.
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace quil::sim {

inline constexpr uint64_t TraceDefaultLimitBytes = uint64_t(512) << 20;

class TraceFile {
public:
    // `file` stays the caller's; `cutNote` is written as it is when the
    // limit is reached, `traceName` names the trace in the warning.
    TraceFile(std::FILE* file, uint64_t limit, const char* cutNote, const char* traceName)
        : file_(file), limit_(limit), cutNote_(cutNote), traceName_(traceName) {}

    // Whether the next entry may still be written; false from the cut on.
    bool open();
    void put(const char* text, size_t length);
    void put(const char* text);

    bool cut() const { return cut_; }
    uint64_t limit() const { return limit_; }

private:
    std::FILE* file_;
    uint64_t limit_;
    const char* cutNote_;
    const char* traceName_;
    uint64_t written_ = 0;
    bool cut_ = false;
};

}  // namespace quil::sim
