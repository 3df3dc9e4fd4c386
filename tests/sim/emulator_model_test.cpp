// The emulator model: its echo in the handshake and its strict check of
// the download traffic, fed with hand-made streams.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sim/emulator_model.h"

namespace quil::sim {
namespace {

// Feeds EmulatorModel with lists of events and checks what it stores, echoes and reports.
// StreamBuilder turns a configuration into the writes, status reads and delays of one whole
// download, and feed replays them into the model in order. Some tests replay the stream as built
// and look at the memory; others first edit it at a place found with positionOfWrite and expect
// the checker to name the write where the edit shows. Write indexes count Write events alone, from
// 0, so reads and delays in between do not shift them. In an Event, value matters only for Write
// and iterations only for Delay.
struct Event {
    enum Kind { Write, Read, Delay } kind;
    uint8_t value = 0;
    uint16_t iterations = 0;
};

// A correct stream for one download, built here from the protocol's rules.
class StreamBuilder {
public:
    explicit StreamBuilder(const EmulatorConfig& config, uint16_t delay = 3) : config_(config), delay_(delay) {}

    // Appends to events_ and returns a copy, so a builder serves for one stream; a second call
    // would return both downloads in a row.
    std::vector<Event> build(const std::function<uint8_t(uint8_t chip, uint32_t address)>& byteOf) {
        const EmulatedRom rom = emulatedRom(config_);
        // Sends 0x5A high bit first, each bit held over two writes, with 0x02 set and then
        // cleared. The leading bits 0 and 1 become 0xFE 0xFC 0xFF 0xFD.
        for (int bit = 7; bit >= 0; --bit) {
            write(uint8_t(0xFE | ((0x5A >> bit) & 1)));
            write(uint8_t(0xFC | ((0x5A >> bit) & 1)));
        }
        // The status is read before each pulse, because the first echoed bit is already there when
        // the sending ends. These 16 writes bring the handshake to 32. feed drops the status
        // values, so the echo itself is checked only in the handshake test below.
        for (int bit = 0; bit < 8; ++bit) {
            events_.push_back({Event::Read});
            write(0xFE);
            write(0xFC);
        }
        write(0xF4);
        for (unsigned i = 0; i < rom.leadInPulses; ++i) write(0xF6), write(0xF4);
        if (rom.stepPulses)
            for (unsigned i = 0; i < 32768; ++i) write(0xF0), write(0xF4);
        for (unsigned pass = 0; pass < rom.passes; ++pass) {
            for (uint32_t a = 0; a < rom.chipSize; ++a) {
                write(0xF0);
                for (uint8_t chip = 0; chip < chainLength(config_.setSplit); ++chip) {
                    uint8_t value = byteOf(chip, a);
                    // Low bit first, each bit held over two writes. A byte of 0x05 starts with
                    // 0xF3 0xF1, 0xF2 0xF0, 0xF3 0xF1, and its five zero bits follow as 0xF2 0xF0.
                    for (int bit = 0; bit < 8; ++bit, value >>= 1) {
                        dataWrite(uint8_t(0xF2 | (value & 1)));
                        dataWrite(uint8_t(0xF0 | (value & 1)));
                    }
                }
                // The block tail is one write longer than the normal one and comes after address
                // 0x7FFF of each 32K. A chip of 0x2000 bytes never gets that far and has normal
                // tails only.
                if ((a + 1) % 32768 == 0)
                    for (uint8_t v : {0xF6, 0xF4, 0xF6, 0xF2, 0xF0, 0xF4}) write(v);
                else
                    for (uint8_t v : {0xF2, 0xF0, 0xF4, 0xF0, 0xF4}) write(v);
            }
        }
        write(0xFF);
        return events_;
    }

private:
    void write(uint8_t value) {
        events_.push_back({Event::Write, value});
        events_.push_back({Event::Delay, 0, delay_});
    }
    // Unlike write, adds a delay only when the configuration has fastDelays; without it the next
    // event follows the data bit directly.
    void dataWrite(uint8_t value) {
        events_.push_back({Event::Write, value});
        if (config_.fastDelays) events_.push_back({Event::Delay, 0, delay_});
    }

    EmulatorConfig config_;
    uint16_t delay_;
    std::vector<Event> events_;
};

void feed(EmulatorModel& model, const std::vector<Event>& events) {
    for (const Event& event : events) {
        switch (event.kind) {
        case Event::Write: model.dataWritten(event.value); break;
        case Event::Read: model.status(); break;
        case Event::Delay: model.delayed(event.iterations); break;
        }
    }
}

// Position in `events` of write number `index` (counted from 0).
size_t positionOfWrite(const std::vector<Event>& events, uint64_t index) {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].kind == Event::Write && index-- == 0) return i;
    return events.size();
}

// Address * 7 alone repeats every 256 bytes, and the high address byte breaks that: chip 0 has 0
// at address 0 but 1 at address 0x100. The chip term tells the chips apart, as chip 1 starts with
// 61.
uint8_t sampleByte(uint8_t chip, uint32_t address) { return uint8_t(address * 7 + chip * 61 + (address >> 8)); }

const EmulatorConfig Config27256{Rom27256, Split2x1, false, 12, 1};
// Writes of a 27256 2x1 download: handshake 32, first 1, lead-in 30.
constexpr uint64_t FirstAddressWrite = 63;
// One 0xF0, then 2 chips * 8 bits * 2 writes, then the 5 writes of a normal tail. The last address
// of a 32K block takes one more.
constexpr uint64_t WritesPerAddress = 1 + 32 + 5;

TEST(EmulatorModelTest, CorrectStreamPassesAndLandsAtTheDocumentedAddresses) {
    EmulatorModel model(Config27256);
    model.fillMemory(0x00);
    feed(model, StreamBuilder(Config27256).build(sampleByte));
    EXPECT_EQ(model.verdict(), "");
    EXPECT_EQ(model.checker().downloadsCompleted(), 1u);
    // 15 lead-in pulses put a 27256 into block 15: memory 0x78000 on.
    for (uint8_t chip = 0; chip < 2; ++chip)
        for (uint32_t a = 0; a < 0x8000; a += 0x111) {
            ASSERT_EQ(model.memoryAddress(0, a), 0x78000 + a);
            EXPECT_EQ(model.unitByte(chip, 0x78000 + a), sampleByte(chip, a)) << int(chip) << " " << a;
        }
    // The byte just below the block still has its fill value, so the download did not spill
    // downwards.
    EXPECT_EQ(model.unitByte(0, 0x77FFF), 0x00);
}

// Two passes of 0x2000 bytes land one after the other, at 0x7C000 and 0x7E000, and targetByte
// finds the same data from address 0 on.
TEST(EmulatorModelTest, StepPulsesAndSecondPassOf2764FillBothHalves) {
    const EmulatorConfig config{Rom2764, Split1x1, true, 12, 1};
    EmulatorModel model(config);
    feed(model, StreamBuilder(config).build(sampleByte));
    EXPECT_EQ(model.verdict(), "");
    for (uint32_t a = 0; a < 0x2000; a += 0x101) {
        EXPECT_EQ(model.unitByte(0, 0x7C000 + a), sampleByte(0, a));
        EXPECT_EQ(model.unitByte(0, 0x7E000 + a), sampleByte(0, a));
        EXPECT_EQ(model.targetByte(0, a), sampleByte(0, a));
    }
}

// One deviation planted in a correct 27256 2x1 stream; the model must name
// the write at which it shows.
struct Planted {
    const char* name;
    std::function<void(std::vector<Event>&)> plant;
    // Expected index in the edited stream. Dropping one lead-in pulse leaves 14, in writes 33 to
    // 60, so the 0xF0 of address 0 arrives at 61, where pulse 15 should begin.
    uint64_t write;
    // Only a part of the verdict, matched anywhere in it.
    const char* says;
};

TEST(EmulatorModelTest, ReportsTheFirstDeviationWithItsWriteIndex) {
    // All addresses before the last have the normal tail, so the plain product holds: 63 + 32767 *
    // 38 = 1245209.
    const uint64_t lastAddress = FirstAddressWrite + 0x7FFF * WritesPerAddress;
    // clang-format off
    const Planted cases[] = {
        {"missing delay after the first write",
         [](std::vector<Event>& e) { e.erase(e.begin() + positionOfWrite(e, 32) + 1); }, 32, "no delay after 0xF4"},
        {"extra delay after a data bit",
         [](std::vector<Event>& e) { e.insert(e.begin() + positionOfWrite(e, FirstAddressWrite + 1) + 1, {Event::Delay, 0, 3}); },
         FirstAddressWrite + 1, "a delay that no write asked for"},
        {"delay of another length",
         [](std::vector<Event>& e) { e[positionOfWrite(e, 40) + 1].iterations = 4; }, 40, "a delay of 4 iterations"},
        {"one lead-in pulse too few",
         [](std::vector<Event>& e) { e.erase(e.begin() + positionOfWrite(e, 33), e.begin() + positionOfWrite(e, 35)); },
         61, "0xF0 where 0xF6 was expected (lead-in block pulse 15 of 15)"},
        {"data bit that changes between its clock edges",
         [](std::vector<Event>& e) { e[positionOfWrite(e, FirstAddressWrite + 2)].value ^= 1; },
         FirstAddressWrite + 2, "was expected (pass 1, address 0x000000, chip 0 bit 0)"},
        {"normal tail where the block tail belongs",
         [lastAddress](std::vector<Event>& e) {
             // Write 0 of an address is its 0xF0 and writes 1 to 32 carry the data, so write 33
             // opens the tail.
             size_t at = positionOfWrite(e, lastAddress + 33);
             e[at].value = 0xF2;
         },
         lastAddress + 33, "0xF2 where 0xF6 was expected (pass 1, address 0x007FFF, block tail)"},
        {"status read during the download",
         [](std::vector<Event>& e) { e.insert(e.begin() + positionOfWrite(e, 70), {Event::Read}); }, 70,
         "status read where a write was expected"},
        {"download without the handshake",
         [](std::vector<Event>& e) { e.erase(e.begin(), e.begin() + positionOfWrite(e, 32)); }, 0,
         "0xF4 where 0xFE or 0xFF was expected (handshake, sending bit 1 of 8)"},
    };
    // clang-format on
    for (const Planted& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because plant edits the stream in place.
        std::vector<Event> events = StreamBuilder(Config27256).build(sampleByte);
        c.plant(events);
        EmulatorModel model(Config27256);
        feed(model, events);
        EXPECT_EQ(model.checker().deviationWrite(), c.write);
        EXPECT_NE(model.verdict().find(c.says), std::string::npos) << model.verdict();
        // rfind with position 0 can match only at the start, so this checks the prefix of the
        // verdict.
        EXPECT_EQ(model.verdict().rfind("download 1, write " + std::to_string(c.write) + ": ", 0), 0u)
            << model.verdict();
    }
}

TEST(EmulatorModelTest, DataBitDelaysMustMatchTheFastDelaysSetting) {
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "units expect delays after data bits" : "units expect none");
        EmulatorConfig sent = Config27256, expected = Config27256;
        sent.fastDelays = !fast;
        expected.fastDelays = fast;
        EmulatorModel model(expected);
        feed(model, StreamBuilder(sent).build(sampleByte));
        // Both mismatches show at the first data bit, the write after the 0xF0 of address 0: one
        // lacks its delay there, the other has a delay too many.
        EXPECT_EQ(model.checker().deviationWrite(), FirstAddressWrite + 1);
    }
}

TEST(EmulatorModelTest, UnfinishedOrMissingDownloadIsReported) {
    EmulatorModel model(Config27256);
    EXPECT_EQ(model.verdict(), "no download received");
    std::vector<Event> events = StreamBuilder(Config27256).build(sampleByte);
    events.resize(events.size() - 2);  // no final 0xFF and its delay
    feed(model, events);
    EXPECT_NE(model.verdict().find("without its final value"), std::string::npos) << model.verdict();
}

TEST(EmulatorModelTest, NextDownloadIsCheckedAfreshAndTheHookRunsAtEachEnd) {
    EmulatorModel model(Config27256);
    unsigned ends = 0;
    model.onDownloadEnded([&] { ++ends; });
    std::vector<Event> bad = StreamBuilder(Config27256).build(sampleByte);
    // Write 100 is 63 + 37, the last tail write of address 0, where 0xF4 belongs. The rest of the
    // stream is still fed, and its final 0xFF ends the download, so the hook runs for a bad one
    // too.
    bad[positionOfWrite(bad, 100)].value = 0xF6;
    feed(model, bad);
    EXPECT_EQ(ends, 1u);
    // Delays of the next calibration, with no write before them, are no one's.
    model.delayed(7000);
    feed(model, StreamBuilder(Config27256).build(sampleByte));
    EXPECT_EQ(ends, 2u);
    // The deviation of the first download stays on record after a correct second one, and
    // downloadsCompleted counts only the correct one.
    EXPECT_EQ(model.checker().deviations(), 1u);
    EXPECT_EQ(model.checker().downloadsCompleted(), 1u);
    EXPECT_EQ(model.checker().deviationDownload(), 1u);
}

TEST(EmulatorModelTest, HandshakeEchoesAnyPatternOnBusyFirstBitFirst) {
    for (unsigned pattern : {0x00u, 0xFFu, 0xA5u, 0x69u, 0x01u}) {
        SCOPED_TRACE(pattern);
        EmulatorModel model;
        model.dataWritten(0xFF);  // as a previous download leaves the lines
        for (int bit = 7; bit >= 0; --bit) {
            const uint8_t b = (pattern >> bit) & 1;
            model.dataWritten(uint8_t(0xFE | b));
            model.dataWritten(uint8_t(0xFC | b));
        }
        unsigned echoed = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const uint8_t status = model.status();
            EXPECT_EQ(status & 0x7F, 0x7F);
            // Busy arrives inverted in bit 7: a clear bit means an echoed 1. Shifting left puts
            // the first bit read at the top, matching the order of sending.
            echoed = (echoed << 1) | ((status & 0x80) ? 0 : 1);
            model.dataWritten(0xFE);
            model.dataWritten(0xFC);
        }
        EXPECT_EQ(echoed, pattern);
    }
}

TEST(EmulatorModelTest, StuckBusyDeviceNeverChanges) {
    StuckBusyDevice high(true), low(false);
    for (uint8_t v : {0xFE, 0xFC, 0xFF}) {
        high.dataWritten(v);
        low.dataWritten(v);
        // The inversion again: a device stuck with busy high reads as 0 in bit 7.
        EXPECT_EQ(high.status() & 0x80, 0);
        EXPECT_EQ(low.status() & 0x80, 0x80);
    }
}

}  // namespace
}  // namespace quil::sim
