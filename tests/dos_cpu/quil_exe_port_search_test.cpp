// QUIL.EXE's search for the emulator over the BIOS table's ports, on the
// CPU host: the ports it writes, in which order, and where the download
// goes, for the port settings and tables where that matters.
#include <gtest/gtest.h>

#include "quil_exe.h"
#include "sim/emulator_model.h"
#include "support/setup_files.h"

namespace quil::dos_cpu {
namespace {

struct Search {
    const char* name;
    uint8_t portSetting;
    uint16_t table[4];  // LPT1 to LPT4 in the BIOS data area
    uint16_t emulatorAt;
    bool found;
    std::map<uint16_t, uint64_t> handshakeWrites;  // on the ports without the emulator
};

const Search Searches[] = {
    {"AutoSkipsAnEmptyLpt1", PortAuto, {0x378, 0x278, 0, 0}, 0x278, true, {{0x378, 32}}},
    {"AutoPassesOverAMissingLpt1", PortAuto, {0, 0x278, 0, 0}, 0x278, true, {}},
    {"AutoTriesLpt4Too", PortAuto, {0x378, 0x278, 0x3BC, 0x2BC}, 0x2BC, true, {{0x378, 32}, {0x278, 32}, {0x3BC, 32}}},
    {"Lpt2MissingFailsAtOnce", PortLpt2, {0x378, 0, 0, 0}, 0x378, false, {}},
    {"Lpt3OnlyLooksThere", PortLpt3, {0x378, 0x278, 0x3BC, 0}, 0x3BC, true, {}},
};

class QuilExePortSearch : public ::testing::TestWithParam<Search> {};

TEST_P(QuilExePortSearch, WritesThePortsItShouldAndDownloadsWhereTheEmulatorIs) {
    const Search& search = GetParam();
    const std::vector<uint8_t> exe = quilExe(QuilExeBuilds[0]);
    ASSERT_FALSE(exe.empty()) << "QUIL.EXE is missing";
    const SetupRecord setup = test::makeSetup(Rom2764, Split1x1, FileBinary, 0, CacheUpdate, search.portSetting);
    std::vector<uint8_t> image(8192);
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i ^ (i >> 8));

    CpuPc pc;
    pc.disk().putFile("QUIL.SET", test::setupFileWith(setup));
    pc.disk().putFile("PROG.BIN", image);
    pc.setCommandWords({"PROG.BIN"});
    for (unsigned lpt = 0; lpt < 4; ++lpt) pc.setLptBase(lpt, search.table[lpt]);
    sim::EmulatorModel model(unitsFor(setup, QuilExeBuilds[0]));
    pc.attachDevice(search.emulatorAt, &model);
    const RunResult result = pc.run(exe);
    ASSERT_EQ(result.failure, "");
    EXPECT_EQ(result.status, std::optional<uint8_t>(search.found ? 0 : 1)) << pc.console();

    std::map<uint16_t, uint64_t> others = pc.ports().lptWritesTo;
    const uint64_t onEmulator = others[search.emulatorAt];
    others.erase(search.emulatorAt);
    EXPECT_EQ(others, search.handshakeWrites);
    if (search.found) {
        EXPECT_EQ(model.verdict(), "");
        EXPECT_TRUE(model.targetImage(0) == image);
    } else {
        EXPECT_EQ(onEmulator, 0u) << "no port tried";
        EXPECT_NE(pc.console().find("Quillon must be:"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Searches, QuilExePortSearch, ::testing::ValuesIn(Searches),
                         [](const ::testing::TestParamInfo<Search>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quil::dos_cpu
