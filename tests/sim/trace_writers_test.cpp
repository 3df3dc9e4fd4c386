// The trace writers: the VCD trace's time axis of a PC and the lines under
// their roles, and the size guard of both traces.
#include <gtest/gtest.h>

#include <stdio.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "sim/text_trace.h"
#include "sim/vcd_trace.h"

namespace quil::sim {
namespace {

// A writer over a memory stream; text() is what the file holds so far.
template <typename Writer>
class Capture {
public:
    explicit Capture(uint64_t limit = TraceDefaultLimitBytes)
        : file_(open_memstream(&buffer_, &size_)), writer_(file_, limit) {}
    ~Capture() {
        std::fclose(file_);
        std::free(buffer_);
    }
    Writer& writer() { return writer_; }
    std::string text() {
        std::fflush(file_);
        return std::string(buffer_, size_);
    }
    // What follows the initial values.
    std::string body() {
        const std::string all = text();
        const size_t end = all.find("$end\n", all.find("$dumpvars"));
        return all.substr(end + 5);
    }

private:
    char* buffer_ = nullptr;
    size_t size_ = 0;
    std::FILE* file_;
    Writer writer_;
};
using VcdCapture = Capture<VcdTraceWriter>;

constexpr PortEvent write(uint8_t value, bool busy = false) { return {PortEventKind::Write, value, busy}; }
constexpr PortEvent read(uint8_t value, bool busy) { return {PortEventKind::Read, value, busy}; }
constexpr PortEvent delay(bool busy = false) { return {PortEventKind::Delay, 0, busy}; }

TEST(VcdTrace, LinesChangeAtTheirWriteAndMarkersLastAsLongAsTheirStep) {
    VcdCapture vcd;
    for (const PortEvent& event : {write(0xFE), delay(), write(0xFE), read(0x7F, true), write(0xFC, true), delay(true)})
        vcd.writer().record(event);
    EXPECT_EQ(vcd.body(),
              // write FE at 0: D0 falls
              "00\nb11111110 d\n"
              // delay from 1000 to 2000
              "#1000\n1w\n#2000\n0w\n"
              // write FE again at 2000 changes nothing; read at 3000 with BUSY high
              "#3000\n1b\n1r\n#4000\n0r\n"
              // write FC at 4000: D1 falls; delay at 5000
              "01\nb11111100 d\n#5000\n1w\n#6000\n0w\n");
    EXPECT_EQ(vcd.writer().now(), 6u * 1000);
}

TEST(VcdTrace, RolesNameTheLinesOfTheLink) {
    VcdCapture vcd;
    const std::string header = vcd.text();
    struct Case {
        const char* line;
        const char* role;
    };
    for (const Case& c : std::vector<Case>{
             {"0 D0", "0 data"}, {"1 D1", "1 clock"}, {"2 D2", "2 strobe"}, {"3 D3", "3 mode"}, {"b BUSY", "b busy"}}) {
        EXPECT_NE(header.find(std::string("$var wire 1 ") + c.line + " $end"), std::string::npos) << c.line;
        EXPECT_NE(header.find(std::string("$var wire 1 ") + c.role + " $end"), std::string::npos) << c.role;
    }
    EXPECT_NE(header.find("$timescale 1 ns $end"), std::string::npos);
    EXPECT_LT(header.find("$scope module lpt1"), header.find("$scope module emulator"));
}

// Each trace stops at its limit and ends with a note saying so, once.
template <typename Writer>
void expectCutAtLimit(const std::string& ending) {
    const size_t headerSize = Capture<Writer>().text().size();
    Capture<Writer> trace(headerSize + 200);
    for (int i = 0; i < 1000; ++i) trace.writer().record(write(uint8_t(i)));
    const std::string text = trace.text();
    EXPECT_LT(text.size(), headerSize + 200 + 150);  // one entry past the limit, and the note
    ASSERT_GE(text.size(), ending.size());
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
    EXPECT_EQ(text.find(ending), text.size() - ending.size());  // said once
}

TEST(VcdTrace, StopsAtItsLimitAndSaysSo) {
    expectCutAtLimit<VcdTraceWriter>("the rest of the traffic is left out $end\n");
}

TEST(TextTrace, StopsAtItsLimitAndSaysSo) {
    expectCutAtLimit<TextTraceWriter>("\n# cut at the size limit: the rest of the traffic is left out\n");
}

TEST(VcdTrace, UnderItsLimitNothingIsCut) {
    VcdCapture vcd;
    for (int i = 0; i < 1000; ++i) vcd.writer().record(write(uint8_t(i)));
    EXPECT_FALSE(vcd.writer().cut());
    EXPECT_EQ(vcd.text().find("$comment"), std::string::npos);
}

}  // namespace
}  // namespace quil::sim
