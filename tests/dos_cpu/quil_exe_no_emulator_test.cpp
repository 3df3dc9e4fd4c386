// QUIL.EXE with no emulator to find: LPT1 in the BIOS table with nothing
// on it, and no LPT1 in the table at all. Every build ends with the
// "Quillon must be:" error and status 1, byte for byte as the simulated PC
// runs the program, after a calibration and, only where there is a port,
// one handshake on it.
#include <gtest/gtest.h>

#include "quil_exe.h"
#include "sim/sim_pc.h"
#include "support/run_program.h"
#include "support/setup_files.h"

namespace quil::dos_cpu {
namespace {

struct NoEmulator {
    const char* name;
    uint16_t lpt1;           // the BIOS table's word for LPT1
    uint64_t writes, reads;  // on its port
};

const NoEmulator Cases[] = {
    {"NothingOnLpt1", 0x378, 32, 8},
    {"NoLpt1InTheBiosTable", 0, 0, 0},
};

using NoEmulatorParam = std::tuple<QuilExeBuild, NoEmulator>;

class QuilExeNoEmulator : public ::testing::TestWithParam<NoEmulatorParam> {};

TEST_P(QuilExeNoEmulator, FailsWithTheMessageAndStatus1) {
    const auto& [build, situation] = GetParam();
    const std::vector<uint8_t> exe = quilExe(build);
    ASSERT_FALSE(exe.empty()) << build.file << " is missing";
    const std::vector<uint8_t> setupFile =
        test::setupFileWith(test::makeSetup(Rom2764, Split1x1, FileBinary, 0, CacheUpdate, PortAuto));
    const std::vector<uint8_t> image(8192, 0x5A);

    CpuPc pc;
    pc.disk().putFile("QUIL.SET", setupFile);
    pc.disk().putFile("PROG.BIN", image);
    pc.setLptBase(0, situation.lpt1);
    pc.setCommandWords({"PROG.BIN"});
    pc.recordLoopRuns(true);
    const RunResult result = pc.run(exe);
    ASSERT_EQ(result.failure, "");
    EXPECT_EQ(result.status, std::optional<uint8_t>(1));

    sim::SimPc reference;
    reference.putFile("QUIL.SET", setupFile);
    reference.putFile("PROG.BIN", image);
    reference.setLptBase(0, situation.lpt1);
    EXPECT_EQ(test::runProgram(reference, " PROG.BIN"), 1);
    EXPECT_EQ(pc.console(), reference.consoleOutput());
    EXPECT_NE(pc.console().find("ERROR!!!  \aQuillon must be:\r\n\t  - connected to a parallel port\r\n"
                                "\t  - powered by the target system\r\n"),
              std::string::npos);
    EXPECT_EQ(pc.disk().file("QUIL.BIN"), reference.file("QUIL.BIN"));

    EXPECT_EQ(pc.ports().lptWrites, situation.writes);
    EXPECT_EQ(pc.ports().lptReads, situation.reads);
    ASSERT_FALSE(pc.loops().recorded().empty());
    EXPECT_EQ(pc.loops().recorded()[0], 7000u) << "the calibration comes first";
    EXPECT_EQ(pc.loops().runs(), 1 + situation.writes) << "one delay after every handshake write";
}

std::string paramName(const ::testing::TestParamInfo<NoEmulatorParam>& info) {
    return buildCaseName(std::get<0>(info.param), std::get<1>(info.param).name);
}

INSTANTIATE_TEST_SUITE_P(EveryBuild, QuilExeNoEmulator,
                         ::testing::Combine(::testing::ValuesIn(QuilExeBuilds), ::testing::ValuesIn(Cases)), paramName);

}  // namespace
}  // namespace quil::dos_cpu
