// The CPU host on a small program of its own (fixture/probe.S): loading,
// the command tail, DOS files, the timer on the instruction count, the
// parallel port, the counting loop, and loud failures for what the host
// does not imitate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "cpu_pc.h"
#include "sim/emulator_model.h"

namespace quil::dos_cpu {
namespace {

// If the file can't be opened the vector is empty, and run() then reports "not an MZ executable".
std::vector<uint8_t> probe() {
    std::ifstream file(QUIL_PROBE_EXE, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The words must be set before run(), which builds the command tail from them.
RunResult runProbe(CpuPc& pc, const std::vector<std::string>& words) {
    pc.setCommandWords(words);
    return pc.run(probe());
}

TEST(CpuProbe, RunsToItsEndWithTheStatusItGives) {
    CpuPc pc;
    const RunResult result = runProbe(pc, {});
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(result.status, std::optional<uint8_t>(3));
    EXPECT_EQ(pc.console(), "probe\r\n");
    // A loose lower bound, there to show that instructions are being counted at all.
    EXPECT_GT(pc.instructions(), 20u);
}

TEST(CpuProbe, SeesTheCommandTailAsDosBuildsIt) {
    CpuPc pc;
    const RunResult result = runProbe(pc, {"E", "two words", "x"});
    EXPECT_EQ(result.failure, "");
    // The first word picks the probe's action and is not echoed. The word with a space comes back
    // without quotes.
    EXPECT_EQ(pc.console(), "two words x");
}

TEST(CpuProbe, WritesAndReadsFilesThroughDos) {
    CpuPc pc;
    const RunResult result = runProbe(pc, {"F"});
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(result.status, std::optional<uint8_t>(0));
    EXPECT_EQ(pc.console(), "file");
    EXPECT_EQ(pc.disk().file("PROBE.OUT"), std::vector<uint8_t>({'f', 'i', 'l', 'e'}));
    // Shows that the program closed what it opened, which the file's contents alone would not
    // tell.
    EXPECT_EQ(pc.files().openHandles(), 0u);
}

TEST(CpuProbe, TimerRunsWithTheInstructionsAtTheStatedRate) {
    // 7000 LOOP instructions between two reads of the counter: at two
    // instructions per count about 3500 counts, at four about 1750.
    for (uint32_t rate : {3500u, 1750u}) {
        CpuPc pc;
        pc.setTimerRate(rate);
        const RunResult result = runProbe(pc, {"T"});
        ASSERT_EQ(result.failure, "");
        // The probe prints the difference in hexadecimal, hence base 16.
        const unsigned counts = std::stoul(pc.console(), nullptr, 16);
        EXPECT_GE(counts, rate) << rate;
        // The 10 extra counts leave room for the instructions around the loop: 20 of them at rate
        // 3500, 40 at 1750.
        EXPECT_LE(counts, rate + 10) << rate;
        // The probe is expected to keep interrupts off whenever it touches the timer.
        EXPECT_EQ(pc.ports().timerAccessesInterruptsOn, 0u);
    }
}

TEST(CpuProbe, ParallelPortReachesItsDeviceAndHearsTheCountingLoop) {
    CpuPc pc;
    sim::StuckBusyDevice device(true);  // BUSY high: status bit 7 reads 0
    // Only the pointer is stored, so the device has to live until the run is over.
    pc.attachDevice(0x378, &device);
    pc.recordLoopRuns(true);
    const RunResult result = runProbe(pc, {"L"});
    ASSERT_EQ(result.failure, "");
    // Bit 7 is clear and the other seven are set, as the device with BUSY high reports.
    EXPECT_EQ(pc.console(), "7F");
    EXPECT_EQ(device.writes(), 1u);
    EXPECT_EQ(device.reads(), 1u);
    // One run of the counting loop with 3 iterations; recorded because recordLoopRuns was switched
    // on before the run.
    EXPECT_EQ(pc.loops().recorded(), std::vector<uint32_t>({3}));
}

// Where `bytes` first lie in the probe's load module, as "1010h:XXXXh".
std::string placeOf(const std::vector<uint8_t>& bytes, unsigned after) {
    const std::vector<uint8_t> file = probe();
    // Must match the probe's header size, since the load module starts right after the header.
    const size_t module = 0x20;  // two header paragraphs
    const auto at = std::search(file.begin() + module, file.end(), bytes.begin(), bytes.end());
    char text[24];
    // Bytes found at file offset 50h with `after` 2 give 50h - 20h + 2 = 32h, so "1010h:0032h".
    // The segment is written out, so a different load segment would need a change here too.
    std::snprintf(text, sizeof text, "1010h:%04Xh", unsigned(at - file.begin() - module + after));
    return text;
}

TEST(CpuProbe, WhatIsNotImitatedFailsTheRunAndSaysWhatAndWhere) {
    struct Case {
        std::vector<std::string> words;
        std::string failure;
    };
    // CS:IP is the place after the instruction for an int, at it for an out.
    const Case cases[] = {
        {{"I"}, "int 16h, which this PC does not imitate (at " + placeOf({0xCD, 0x16}, 2)},
        {{"P"}, "out to port 0080h, which this PC does not imitate (at " + placeOf({0xE6, 0x80}, 0)},
    };
    for (const Case& c : cases) {
        CpuPc pc;
        const RunResult result = runProbe(pc, c.words);
        // A run that fails on the way never reaches the terminate call, so no status is set.
        EXPECT_EQ(result.status, std::nullopt) << c.words[0];
        // Compares only the start, because fault() goes on with the instruction number, which the
        // cases do not state.
        EXPECT_EQ(result.failure.substr(0, c.failure.size()), c.failure) << result.failure;
    }
}

TEST(CpuProbe, AProgramThatNeverEndsFailsAtTheInstructionLimit) {
    CpuPc pc;
    pc.setInstructionLimit(10000);
    const RunResult result = runProbe(pc, {"H"});
    EXPECT_EQ(result.status, std::nullopt);
    EXPECT_EQ(result.failure.rfind("the program ran more than 10000 instructions", 0), 0u) << result.failure;
    // The fault comes at instruction 10001; the bound leaves room for one more before the
    // processor stops.
    EXPECT_LE(pc.instructions(), 10002u);
}

TEST(CpuProbe, LptWithoutTableEntryIsNoPort) {
    CpuPc pc;
    // The program finds 0 in the BIOS table and writes to port 0, which isLptData() does not
    // accept as a data register.
    pc.setLptBase(0, 0);
    const RunResult result = runProbe(pc, {"L"});
    EXPECT_NE(result.failure.find("out to port 0000h"), std::string::npos) << result.failure;
}

TEST(CpuProbe, VideoBiosAndVideoMemory) {
    CpuPc pc;
    const RunResult result = runProbe(pc, {"V"});
    ASSERT_EQ(result.failure, "");
    EXPECT_EQ(pc.console(), "03");
    // 41h is "A" with attribute 07h. The cell after it still holds the blank that setVideoMode()
    // wrote before the program started.
    EXPECT_EQ(pc.videoCell(0xB800, 0), 0x0741);
    EXPECT_EQ(pc.videoCell(0xB800, 2), 0x0720);
}

TEST(CpuProbe, RunsOneProgramOnly) {
    CpuPc pc;
    EXPECT_EQ(runProbe(pc, {}).failure, "");
    // The refusal comes before the executable is parsed, and it replaces the result of the first
    // run.
    EXPECT_EQ(runProbe(pc, {}).failure, "this PC has run a program already");
}

TEST(CpuProbe, MalformedExecutablesAreRefused) {
    CpuPc pc;
    std::vector<uint8_t> bad = probe();
    // Breaks only the signature, so the sizes are not what refuses this file.
    bad[0] = 'X';
    EXPECT_EQ(pc.run(bad).failure, "not an MZ executable");
    std::vector<uint8_t> cut = probe();
    // 100 bytes still hold the signature and the header fields, so the first check passes and the
    // image size fails. The same PC can be used again because the first refusal came before
    // anything was loaded.
    cut.resize(100);
    EXPECT_EQ(pc.run(cut).failure, "the header's sizes do not fit the file");
}

}  // namespace
}  // namespace quil::dos_cpu
