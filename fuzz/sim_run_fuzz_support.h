#pragma once
// Shared by the fuzz targets that run the whole program on the simulated PC:
// setups, files, injected DOS errors and a disk that fills up, all taken
// from the fuzzer's bytes, and the checks every run must pass whatever
// happened in it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "tests/support/program_parts.h"
#include "sim/sim_pc.h"

namespace quil::fuzz {

// A setup whose every code lies in its range.
inline SetupRecord fuzzedSetup(FuzzedDataProvider& in) {
    SetupRecord setup{};
    setup.romType = in.ConsumeIntegralInRange<uint8_t>(0, RomTypeCount - 1);
    setup.setSplit = in.ConsumeIntegralInRange<uint8_t>(0, SetSplitCount - 1);
    setup.fileType = in.ConsumeIntegralInRange<uint8_t>(0, FileTypeCount - 1);
    setup.setOffset(in.ConsumeIntegral<uint32_t>() & AddressMask);
    setup.cacheMode = in.ConsumeIntegralInRange<uint8_t>(0, CacheModeCount - 1);
    setup.portSetting = in.ConsumeIntegralInRange<uint8_t>(0, PortSettingCount - 1);
    setup.fastDelays = in.ConsumeIntegralInRange<uint8_t>(0, FastDelaysCount - 1);
    return setup;
}

inline uint32_t imageSizeOf(const SetupRecord& setup) {
    SetupState state;
    state.liveSetup = setup;
    ImageGeometry geometry(state);
    geometry.computeGeometry();
    return geometry.imageSize();
}

// A 92-byte setup file: ten fuzzed setups, the mono flag and a current
// setup number below ten.
inline std::vector<uint8_t> fuzzedSetupFile(FuzzedDataProvider& in) {
    SetupBlock block{};
    for (SetupRecord& setup : block.storedSetups) setup = fuzzedSetup(in);
    block.monoFlag = in.ConsumeIntegral<uint8_t>() & 1;
    block.currentSetup = in.ConsumeIntegralInRange<uint8_t>(0, StoredSetupCount - 1);
    return std::vector<uint8_t>(block.bytes(), block.bytes() + SetupFileSize);
}

// Every image size a setup file allows (none when it is not 92 bytes).
inline std::vector<uint32_t> imageSizesIn(const std::vector<uint8_t>& setupFile) {
    std::vector<uint32_t> sizes;
    if (setupFile.size() != SetupFileSize) return sizes;
    SetupBlock block;
    std::copy(setupFile.begin(), setupFile.end(), block.bytes());
    for (const SetupRecord& setup : block.storedSetups) {
        if (setup.romType < RomTypeCount && setup.setSplit < SetSplitCount) sizes.push_back(imageSizeOf(setup));
    }
    return sizes;
}

// DOS error codes worth injecting: those with messages of their own, the
// short-write code and some the table does not know.
inline uint16_t fuzzedDosError(FuzzedDataProvider& in) {
    static const uint16_t codes[] = {0, 1, 2, 3, 4, 5, 6, 12, 15, 0x53, 0xFF, 0x1205};
    return in.PickValueInArray(codes);
}

// Up to three failing DOS calls, each after some successful ones: open,
// create, read, write or seek. (Not close: the program does not look at the
// answer of a close, and a close that fails leaves the simulated handle
// open, which the checks below would take for a file the program forgot.)
inline void injectFailures(FuzzedDataProvider& in, sim::SimPc& pc) {
    static const sim::DosCall calls[] = {sim::DosCall::Open, sim::DosCall::Create, sim::DosCall::Read,
                                         sim::DosCall::Write, sim::DosCall::Seek};
    unsigned count = in.ConsumeIntegralInRange<unsigned>(0, 3);
    for (unsigned i = 0; i < count; ++i) {
        sim::DosCall call = in.PickValueInArray(calls);
        uint16_t code = fuzzedDosError(in);
        pc.failCall(call, code, in.ConsumeIntegralInRange<unsigned>(0, 300));
    }
}

// Either the usual disk or one that fills up somewhere below 4 MB.
inline void fuzzedDisk(FuzzedDataProvider& in, sim::SimPc& pc) {
    if (in.ConsumeBool()) pc.setDiskCapacity(in.ConsumeIntegralInRange<size_t>(0, 4u << 20));
}

// QUIL.BIN before the run: missing, of the given size, or one byte shorter
// or longer, filled with one byte.
inline void fuzzedCacheFile(FuzzedDataProvider& in, sim::SimPc& pc, uint32_t imageSize) {
    uint8_t kind = in.ConsumeIntegralInRange<uint8_t>(0, 3);
    if (kind == 0) return;
    size_t size = imageSize + size_t(kind == 3) - size_t(kind == 2);
    pc.putFile("QUIL.BIN", std::vector<uint8_t>(size, in.ConsumeIntegral<uint8_t>()));
}

// Runs the program to its end; the exit status.
inline int runToEnd(sim::SimPc& pc, const std::string& commandTail) {
    pc.setCommandTail(commandTail);
    ProgramParts program(pc);
    try {
        program.run();
    } catch (const sim::Terminated& end) {
        return end.status;
    }
    fail("the run returned instead of ending through the exit path");
}

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What holds at the end of every run: video memory was never reached out
// of bounds, the status is 0 or 1 (or 255 when the simulated keyboard ran
// dry, which stops the run where it waits), the exit path closed every
// file, and a failure printed its error.
inline void checkRunEnd(const sim::SimPc& pc, int status) {
    check(pc.badVideoAccesses() == 0, "video memory reached out of bounds");
    if (status == 255) {
        check(pc.keyWaitRanOut(), "status 255 without the keyboard running dry");
        return;
    }
    check(pc.openHandles() == 0, "files left open at the end of the run");
    check(status == 0 || status == 1, "exit status other than 0 and 1");
    if (status == 1) check(contains(pc.consoleOutput(), "ERROR!!!  "), "status 1 without an error printed");
}

}  // namespace quil::fuzz
