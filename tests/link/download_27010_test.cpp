// The 27010 row of the download table is fixed when the program is built.
// This file is built once per row (see tests/CMakeLists.txt): each build
// checks the table it was linked with and a download into units wired for
// that row. QUIL_EXPECT_27010_PULSES/PASSES name the row being checked.
#include "link/link_fixture.h"

namespace quil::test {
namespace {

constexpr uint8_t ExpectedPulses = Expected27010Pulses;
constexpr uint8_t ExpectedPasses = Expected27010Passes;

TEST(DownloadTable27010, RowIsTheBuildsAndTheOthersAreFixed) {
    struct Row {
        uint8_t pulses, passes;
    };
    const Row expected[RomTypeCount] = {{0, 1},  {0, 2}, {ExpectedPulses, ExpectedPasses}, {14, 1}, {15, 1},
                                        {15, 1}, {15, 2}};
    for (uint8_t rom = 0; rom < RomTypeCount; ++rom) {
        SCOPED_TRACE(romName(rom));
        EXPECT_EQ(DownloadTable[rom].leadInPulses, expected[rom].pulses);
        EXPECT_EQ(DownloadTable[rom].passes, expected[rom].passes);
    }
}

class Download27010 : public LinkTest, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(Download27010, UnitsWiredForTheRowReceiveEveryPass) {
    useSetup(Rom27010, GetParam(), GetParam() % 2 ? DelaysOn : DelaysOff);
    attachModel(Lpt1, ExpectedPulses, ExpectedPasses);
    sim::PortTraceRecorder trace;
    model.setTraceSink(&trace);
    loadImage(GetParam() + 40);
    ASSERT_TRUE(download());
    EXPECT_EQ(model.verdict(), "");
    EXPECT_EQ(model.passes(), ExpectedPasses);
    expectUnitsHoldImage();
    // The lead-in right after the handshake and the first 0xF4.
    const std::vector<uint8_t> writes = trace.writes();
    unsigned pulses = 0;
    for (size_t i = 33; i + 1 < writes.size() && writes[i] == 0xF6 && writes[i + 1] == 0xF4; i += 2) ++pulses;
    EXPECT_EQ(pulses, ExpectedPulses);
}

INSTANTIATE_TEST_SUITE_P(Link, Download27010, ::testing::Range(uint8_t(0), SetSplitCount),
                         [](const ::testing::TestParamInfo<uint8_t>& info) {
                             return std::string(splitName(info.param));
                         });

}  // namespace
}  // namespace quil::test
