#pragma once
// Driving the image store and the setup file directly: a fresh program on a
// fresh simulated PC, the console bytes of a file error report, and a runner
// that checks one fatal error path against every DOS error code.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/program_rig.h"
#include "support/run_program.h"
#include "support/setup_files.h"

namespace quil::test {

class StoreTest : public ::testing::Test, public ProgramRig {
protected:
    // Makes a setup of these settings live and computes its geometry.
    void useSetup(uint8_t romType, uint8_t setSplit, uint8_t cacheMode = CacheUpdate) {
        useLiveSetup(makeSetup(romType, setSplit, FileIntel, 0, cacheMode));
    }
};

// What the console shows for a fatal file error, the exit path's CR LF
// included: CR LF, the prefix, "ERROR!!!  ", the bell, the message, CR LF.
inline std::string fileErrorReport(const std::string& prefix, const std::string& message) {
    return "\r\n" + prefix + "ERROR!!!  \x07" + message + "\r\n\r\n";
}

// DOS error codes and the message each must produce: the listed ones, and
// unlisted ones, which read as code 0; only the low 8 bits count.
struct DosErrorCase {
    uint16_t code;
    std::string message;
};
inline const std::vector<DosErrorCase>& dosErrorCases() {
    // clang-format off
    static const std::vector<DosErrorCase> cases = {
        {0, "Insufficient disk space"},  {2, "File not found"},          {3, "Path not found"},
        {4, "No handles available"},     {5, "Access denied"},           {6, "Invalid handle"},
        {12, "Invalid access code"},     {1, "Insufficient disk space"}, {7, "Insufficient disk space"},
        {15, "Insufficient disk space"}, {255, "Insufficient disk space"}, {0x1234, "Insufficient disk space"},
        {0x0105, "Access denied"},       {0x0C00, "Insufficient disk space"},
    };
    // clang-format on
    return cases;
}

inline std::vector<uint8_t> filled(size_t count, uint8_t value) { return std::vector<uint8_t>(count, value); }

// One way for a file operation to fail fatally. `arrange` runs first and
// must not end the run; the console is then cleared, `inject` plants the
// failure with the code, and `act` must end the run with the report, after
// the status lines `lead` that it prints first.
struct FatalPath {
    std::string name;
    std::function<void(sim::SimPc&, ProgramParts&)> arrange;
    std::function<void(sim::SimPc&, uint16_t code)> inject;
    std::function<void(ProgramParts&)> act;
    std::string prefix;
    std::string lead = "";
};

// Runs the path once on a fresh PC and checks the whole report, the exit
// status 1 and that the exit path left no handle open.
inline void expectFatalReport(const FatalPath& path, uint16_t code, const std::string& message) {
    SCOPED_TRACE(path.name + ", code " + std::to_string(code));
    sim::SimPc pc;
    auto program = makeProgram(pc);
    if (path.arrange) {
        ASSERT_EQ(catchExit([&] { path.arrange(pc, program); }), std::nullopt) << pc.consoleOutput();
    }
    pc.clearConsole();
    path.inject(pc, code);
    EXPECT_EQ(catchExit([&] { path.act(program); }), std::optional<int>(1));
    EXPECT_EQ(pc.consoleOutput(), path.lead + fileErrorReport(path.prefix, message));
    EXPECT_EQ(pc.openHandles(), 0u);
}

// Runs the path for every code of dosErrorCases(); `quietCode` is a code the
// operation does not take as an error (openFile's "not found").
inline void expectFatalForEveryCode(const FatalPath& path, std::optional<uint16_t> quietCode = std::nullopt) {
    for (const DosErrorCase& error : dosErrorCases()) {
        if (quietCode && error.code == *quietCode) continue;
        expectFatalReport(path, error.code, error.message);
    }
}

// Injects the failure of the next DOS call of one kind, after `skip` good ones.
inline std::function<void(sim::SimPc&, uint16_t)> failNext(sim::DosCall call, unsigned skip = 0) {
    return [call, skip](sim::SimPc& pc, uint16_t code) { pc.failCall(call, code, skip); };
}

// Lets the disk hold `bytes` more than it holds now: a later write is short.
inline std::function<void(sim::SimPc&, uint16_t)> diskRoomFor(size_t bytes) {
    return [bytes](sim::SimPc& pc, uint16_t) { pc.setDiskCapacity(pc.diskUsed() + bytes); };
}

}  // namespace quil::test
