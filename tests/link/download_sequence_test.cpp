// The exact traffic of a download, read back from the model's record of
// every write, read and delay, and taken apart here independently of the
// model's own check.
#include "link/link_fixture.h"

namespace quil::test {
namespace {

using sim::PortEvent;
using sim::PortEventKind;

// A download's writes split into their parts.
struct Parsed {
    // Cleared at the first write that does not fit; problem then names the part and the write
    // index, and the counts cover only what came before.
    bool wellFormed = true;
    std::string problem;
    // Pairs of 0xF6, 0xF4 after the first 0xF4.
    unsigned leadInPulses = 0;
    // Pairs of 0xF0, 0xF4 between the lead-in and the first address, counted once for the whole
    // download and not per pass.
    unsigned stepPulses = 0;
    uint32_t addresses = 0;                 // address starts over all passes
    std::vector<uint32_t> blockTailsAfter;  // running address count at each block tail
    // Set only when the whole download parsed; it stays 0 after a problem.
    uint8_t lastWrite = 0;
    uint64_t writes = 0;
    std::vector<bool> isDataWrite;  // per write
};

// Walks the writes once from front to back with the cursor i_: handshake, first 0xF4, lead-in
// pulses, step pulses, addresses with their data and tails, and the final 0xFF. It stops at the
// first write that does not fit. The number of chips must match the download, because it sets how
// many data writes each address has.
class DownloadParser {
public:
    DownloadParser(const std::vector<uint8_t>& writes, uint8_t chips) : w_(writes), chips_(chips) {}

    Parsed parse() {
        p_.writes = w_.size();
        p_.isDataWrite.assign(w_.size(), false);
        // The handshake is skipped unchecked here; its content has a test of its own.
        i_ = 32;  // the handshake: 16 writes to send, 16 to receive
        if (!take(0xF4, "first write")) return p_;
        while (at(0xF6)) {
            if (!take(0xF6, "lead-in") || !take(0xF4, "lead-in")) return p_;
            ++p_.leadInPulses;
        }
        // A step pulse and an address both start with 0xF0, so the next write decides. Data writes
        // lie in 0xF0 to 0xF3, so a following 0xF4 can only be a step pulse.
        while (at(0xF0) && i_ + 1 < w_.size() && w_[i_ + 1] == 0xF4) {
            i_ += 2;
            ++p_.stepPulses;
        }
        while (at(0xF0)) {
            ++i_;
            ++p_.addresses;
            // Each chip gets 8 bits of two writes each, so two chips take 32 writes per address.
            for (unsigned bit = 0; bit < 16u * chips_; ++bit) {
                // Only the low two bits may vary in a data write; the upper six must be those of
                // 0xF0.
                if (i_ >= w_.size() || (w_[i_] & 0xFC) != 0xF0) return bad("data bit");
                p_.isDataWrite[i_++] = true;
            }
            // The first write tells the tails apart: 0xF2 opens the normal one of 5 writes, 0xF6
            // the block tail of 6.
            if (matches({0xF2, 0xF0, 0xF4, 0xF0, 0xF4})) {
                i_ += 5;
            } else if (matches({0xF6, 0xF4, 0xF6, 0xF2, 0xF0, 0xF4})) {
                i_ += 6;
                // The address was already counted above, so the first block tail of a 27256 is
                // noted as 32768, not 32767. The count runs on through later passes.
                p_.blockTailsAfter.push_back(p_.addresses);
            } else {
                return bad("tail");
            }
        }
        if (!take(0xFF, "final value")) return p_;
        if (i_ != w_.size()) return bad("writes after the final value");
        p_.lastWrite = w_.back();
        return p_;
    }

private:
    // False past the end, so a record cut short ends the loops in parse() and is reported as a
    // mismatch instead of being read beyond its end.
    bool at(uint8_t value) const { return i_ < w_.size() && w_[i_] == value; }
    // Only looks ahead; the caller moves i_ once the whole sequence has matched.
    bool matches(std::initializer_list<uint8_t> values) const {
        size_t j = i_;
        for (uint8_t v : values)
            if (j >= w_.size() || w_[j++] != v) return false;
        return true;
    }
    // Steps over the expected write, or notes the problem and leaves i_ on the write that did not
    // fit.
    bool take(uint8_t value, const char* what) {
        if (at(value)) {
            ++i_;
            return true;
        }
        bad(what);
        return false;
    }
    Parsed bad(const char* what) {
        p_.wellFormed = false;
        p_.problem = std::string(what) + " at write " + std::to_string(i_);
        return p_;
    }

    // Held by reference, so the writes must outlive the parser. A temporary passed in a single
    // DownloadParser(...).parse() expression lives long enough, and the returned Parsed does not
    // refer to it.
    const std::vector<uint8_t>& w_;
    uint8_t chips_;
    size_t i_ = 0;
    Parsed p_;
};

class SequenceTest : public LinkTest {
protected:
    sim::PortTraceRecorder trace;
};

TEST_F(SequenceTest, ByteA5SendsItsBitsLeastSignificantFirstThenTheNormalTail) {
    useSetup(Rom27040, Split1x1);
    attachModel();
    model.setTraceSink(&trace);
    makeImage();
    image[0] = 0xA5;
    image[1] = 0x01;
    image[2] = 0x80;
    openImage();
    ASSERT_TRUE(download());
    const std::vector<uint8_t> writes = trace.writes();
    // 32 handshake writes, 0xF4, then address 0 (no lead-in for a 27040).
    const std::vector<uint8_t> a5(writes.begin() + 33, writes.begin() + 33 + 22);
    // After the address start 0xF0, a 1 bit is sent as 0xF3, 0xF1 and a 0 bit as 0xF2, 0xF0. 0xA5
    // gives 1, 0, 1, 0, 0, 1, 0, 1 from its lowest bit up, and the last five writes are the tail.
    EXPECT_EQ(a5, (std::vector<uint8_t>{0xF0, 0xF3, 0xF1, 0xF2, 0xF0, 0xF3, 0xF1, 0xF2, 0xF0, 0xF2, 0xF0,
                                        0xF3, 0xF1, 0xF2, 0xF0, 0xF3, 0xF1, 0xF2, 0xF0, 0xF4, 0xF0, 0xF4}));
    // One address of one chip takes 1 + 16 + 5 = 22 writes, so address 1 starts at write 55 and
    // address 2 at 77. The extra 1 skips the address start. Here only the first pair carries a 1,
    // and for 0x80 only the last.
    const std::vector<uint8_t> one(writes.begin() + 55 + 1, writes.begin() + 55 + 17);
    EXPECT_EQ(one, (std::vector<uint8_t>{0xF3, 0xF1, 0xF2, 0xF0, 0xF2, 0xF0, 0xF2, 0xF0, 0xF2, 0xF0, 0xF2, 0xF0, 0xF2,
                                         0xF0, 0xF2, 0xF0}));
    const std::vector<uint8_t> eighty(writes.begin() + 77 + 1, writes.begin() + 77 + 17);
    EXPECT_EQ(eighty, (std::vector<uint8_t>{0xF2, 0xF0, 0xF2, 0xF0, 0xF2, 0xF0, 0xF2, 0xF0, 0xF2, 0xF0, 0xF2, 0xF0,
                                            0xF2, 0xF0, 0xF3, 0xF1}));
}

TEST_F(SequenceTest, HandshakeSendsThePatternMostSignificantBitFirstAndReadsEightBits) {
    useSetup(Rom2764, Split1x1);
    attachModel();
    model.setTraceSink(&trace);
    loadImage();
    ASSERT_TRUE(download());
    std::vector<PortEvent> expected;
    for (int bit = 7; bit >= 0; --bit) {
        const uint8_t b = (DetectPattern >> bit) & 1;
        // A 1 bit goes out as 0xFF then 0xFD, a 0 bit as 0xFE then 0xFC.
        expected.push_back({PortEventKind::Write, uint8_t(0xFE + b), false});
        expected.push_back({PortEventKind::Delay, 0, false});
        expected.push_back({PortEventKind::Write, uint8_t(0xFC + b), false});
        expected.push_back({PortEventKind::Delay, 0, false});
    }
    // BUSY now shows the pattern, first bit first; status bit 7 is its inverse.
    for (int bit = 7; bit >= 0; --bit) {
        const bool busy = (DetectPattern >> bit) & 1;
        // Each bit is read before the pair of writes that moves on to the next one, so the first
        // read comes before any such pair.
        expected.push_back({PortEventKind::Read, uint8_t(busy ? 0x7F : 0xFF), busy});
        expected.push_back({PortEventKind::Write, 0xFE, false});
        expected.push_back({PortEventKind::Delay, 0, false});
        expected.push_back({PortEventKind::Write, 0xFC, false});
        expected.push_back({PortEventKind::Delay, 0, false});
    }
    // Must be strictly greater, because the event just after the 72 of the handshake is checked
    // too.
    ASSERT_GT(trace.events().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        PortEvent actual = trace.events()[i];
        EXPECT_EQ(actual.kind, expected[i].kind);
        EXPECT_EQ(actual.value, expected[i].value);
        // busy has a meaning only for reads, so it is not compared for writes and delays.
        if (actual.kind == PortEventKind::Read) {
            EXPECT_EQ(actual.busy, expected[i].busy);
        }
    }
    EXPECT_EQ(trace.events()[expected.size()].kind, PortEventKind::Write);
    EXPECT_EQ(trace.events()[expected.size()].value, 0xF4);
}

// Lead-in, step pulses, passes and block tails of every ROM type, and the
// total number of writes:
//   32 (handshake) + 1 + 2 x lead-in + 2 x steps
//   + passes x (chipSize x (1 + 16 x chips + 5) + blockTails x 1) + 1.
TEST_F(SequenceTest, EveryRomTypeHasItsLeadInStepsPassesAndTails) {
    struct Case {
        uint8_t romType, setSplit;
        unsigned leadIn, steps, passes;
        uint32_t chipSize;
    };
    // clang-format off
    const Case cases[] = {
        {Rom27040, Split1x1, 0, 0, 1, 0x80000}, {Rom27020, Split1x2, 0, 0, 2, 0x40000},
        {Rom27010, Split1x1, Expected27010Pulses, 0, Expected27010Passes, 0x20000}, {Rom27512, Split2x1, 14, 0, 1, 0x10000},
        {Rom27256, Split4x1, 15, 0, 1, 0x8000},  {Rom27128, Split1x1, 15, 32768, 1, 0x4000},
        {Rom2764, Split2x2, 15, 32768, 2, 0x2000},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(romName(c.romType));
        // A new rig and recorder for each case, so that no writes of an earlier download are
        // counted.
        LinkRig rig;
        sim::PortTraceRecorder recorder;
        rig.model.setTraceSink(&recorder);
        ASSERT_TRUE(rig.downloadPattern(c.romType, c.setSplit));
        EXPECT_EQ(rig.model.verdict(), "");

        const uint8_t chips = rig.model.units();
        const Parsed parsed = DownloadParser(recorder.writes(), chips).parse();
        ASSERT_TRUE(parsed.wellFormed) << parsed.problem;
        EXPECT_EQ(parsed.leadInPulses, c.leadIn);
        EXPECT_EQ(parsed.stepPulses, c.steps);
        EXPECT_EQ(parsed.addresses, c.passes * c.chipSize);
        std::vector<uint32_t> blockTails;
        // A block tail is due after every 32768 addresses of a pass, so a 27512 has them at 32768
        // and 65536. The size test is needed for the smaller chips: at the end of a 27128 pass n %
        // chipSize is 0, which would otherwise count as a block edge.
        for (uint32_t n = 1; n <= c.passes * c.chipSize; ++n)
            if ((n % c.chipSize) % 32768 == 0 && c.chipSize >= 32768) blockTails.push_back(n);
        EXPECT_EQ(parsed.blockTailsAfter, blockTails);
        EXPECT_EQ(parsed.lastWrite, 0xFF);
        // A block tail is one write longer than a normal one, hence the added term. For the 27128
        // a pass is 16384 x 22 = 360448 writes, and the total is 32 + 1 + 30 + 65536 + 360448 + 1
        // = 426048.
        const uint64_t perPass = uint64_t(c.chipSize) * (1 + 16u * chips + 5) + blockTails.size() / c.passes;
        EXPECT_EQ(parsed.writes, 32 + 1 + 2 * c.leadIn + 2 * c.steps + c.passes * perPass + 1);
    }
}

// One delay after every write, except after the 16 data-bit writes of each
// byte when FastDelays is Off; no delay after a status read.
TEST_F(SequenceTest, DelaysFollowEveryWriteButTheDataBitsWhenFastDelaysIsOff) {
    for (uint8_t fastDelays : {DelaysOff, DelaysOn}) {
        SCOPED_TRACE(fastDelays ? "FastDelays On" : "FastDelays Off");
        LinkRig rig;
        sim::PortTraceRecorder localTrace;
        rig.model.setTraceSink(&localTrace);
        ASSERT_TRUE(rig.downloadPattern(Rom27128, Split1x2, fastDelays));
        EXPECT_EQ(rig.model.verdict(), "");
        const Parsed parsed = DownloadParser(localTrace.writes(), 2).parse();
        ASSERT_TRUE(parsed.wellFormed) << parsed.problem;

        const auto& events = localTrace.events();
        uint64_t write = 0, wrong = 0, dataWrites = 0;
        std::string firstWrong;
        for (size_t i = 0; i < events.size(); ++i) {
            // Delays are counted from the write or read they follow, so they are passed over as
            // starting points.
            if (events[i].kind == PortEventKind::Delay) continue;
            unsigned delays = 0;
            for (size_t j = i + 1; j < events.size() && events[j].kind == PortEventKind::Delay; ++j) ++delays;
            unsigned expected = 0;
            if (events[i].kind == PortEventKind::Write) {
                // The index must advance on every write event, since isDataWrite has one entry per
                // write in the same order.
                const bool data = parsed.isDataWrite[write++];
                dataWrites += data;
                expected = data && fastDelays == DelaysOff ? 0 : 1;
            }
            // Mismatches are counted and only the first is described, so a systematic error gives
            // one failure and not thousands.
            if (delays != expected && wrong++ == 0) firstWrong = "event " + std::to_string(i);
        }
        EXPECT_EQ(wrong, 0u) << firstWrong;
        // 16384 addresses x 2 chips x 16 writes = 524288. This shows that the parser really marked
        // the data writes, without which the delay check would prove little.
        EXPECT_EQ(dataWrites, 0x4000u * 2 * 16);
    }
}

}  // namespace
}  // namespace quil::test
