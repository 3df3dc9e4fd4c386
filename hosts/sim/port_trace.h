#pragma once
// The traffic of one simulated parallel port as the emulator model sees it:
// data-register writes, status reads and completed port delays, in order.
// The model hands each event to a sink when one is set; with none set the
// cost is one pointer test per access.
#include <cstdint>
#include <vector>

namespace quil::sim {

enum class PortEventKind : uint8_t { Write, Read, Delay };

struct PortEvent {
    PortEventKind kind;
    uint8_t value;  // the byte written or the status read; 0 for a delay
    bool busy;      // level of the BUSY line after the event

    bool operator==(const PortEvent&) const = default;
};

class PortTraceSink {
public:
    virtual ~PortTraceSink() = default;
    virtual void record(const PortEvent& event) = 0;
};

// Keeps every event in memory, for tests.
class PortTraceRecorder final : public PortTraceSink {
public:
    void record(const PortEvent& event) override { events_.push_back(event); }
    const std::vector<PortEvent>& events() const { return events_; }
    void clear() { events_.clear(); }
    // The bytes written, in order.
    std::vector<uint8_t> writes() const;

private:
    std::vector<PortEvent> events_;
};

// Hands every event to two sinks (for a text trace and a VCD file at once).
class PortTraceTee final : public PortTraceSink {
public:
    PortTraceTee(PortTraceSink* first, PortTraceSink* second) : first_(first), second_(second) {}
    void record(const PortEvent& event) override {
        if (first_) first_->record(event);
        if (second_) second_->record(event);
    }

private:
    PortTraceSink* first_;
    PortTraceSink* second_;
};

}  // namespace quil::sim
