// Whole downloads into the emulator model: every ROM type in every set x
// split arrangement lands in the units as the arrangement assigns it.
#include "link/link_fixture.h"

namespace quil::test {
namespace {

struct Arrangement {
    uint8_t romType;
    uint8_t setSplit;
};

std::vector<Arrangement> allArrangements() {
    std::vector<Arrangement> all;
    for (uint8_t rom = 0; rom < RomTypeCount; ++rom)
        for (uint8_t split = 0; split < SetSplitCount; ++split) all.push_back({rom, split});
    return all;
}

class EveryArrangement : public LinkTest, public ::testing::WithParamInterface<Arrangement> {};

TEST_P(EveryArrangement, UnitsHoldTheirBytesInEveryPass) {
    const Arrangement arrangement = GetParam();
    // Alternate the delay setting so both kinds of data-bit timing are covered.
    const uint8_t fastDelays = (arrangement.romType + arrangement.setSplit) % 2 ? DelaysOn : DelaysOff;
    useSetup(arrangement.romType, arrangement.setSplit, fastDelays);
    attachModel();
    model.fillMemory(0x5A);
    loadImage(arrangement.romType * 10 + arrangement.setSplit);
    ASSERT_TRUE(download());
    EXPECT_EQ(model.verdict(), "");
    EXPECT_EQ(model.checker().downloadsCompleted(), 1u);
    expectUnitsHoldImage();
}

INSTANTIATE_TEST_SUITE_P(Link, EveryArrangement, ::testing::ValuesIn(allArrangements()),
                         [](const ::testing::TestParamInfo<Arrangement>& info) {
                             return std::string("Rom") + romName(info.param.romType) + "_" +
                                    splitName(info.param.setSplit);
                         });

// Sample addresses: 4x1 with 2764 sends address 5 from 0x0005,
// 0x2005, 0x4005, 0x6005; 2x2 with 27512 sends address 3 from 0x00006,
// 0x00007, 0x20006, 0x20007.
TEST_F(LinkTest, SampleAddressesComeFromTheirImageBytes) {
    struct Case {
        uint8_t romType, setSplit;
        uint32_t address;
        std::vector<uint32_t> imageAddresses;
    };
    const Case cases[] = {
        {Rom2764, Split4x1, 5, {0x0005, 0x2005, 0x4005, 0x6005}},
        {Rom27512, Split2x2, 3, {0x00006, 0x00007, 0x20006, 0x20007}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(romName(c.romType)) + " " + splitName(c.setSplit));
        LinkRig rig;
        rig.useSetup(c.romType, c.setSplit);
        rig.attachModel();
        rig.image.assign(rig.program.geometry().imageSize(), 0x00);
        for (size_t i = 0; i < c.imageAddresses.size(); ++i) rig.image[c.imageAddresses[i]] = uint8_t(0x11 * (i + 1));
        rig.openImage();
        ASSERT_TRUE(rig.download());
        EXPECT_EQ(rig.model.verdict(), "");
        for (uint8_t chip = 0; chip < 4; ++chip)
            EXPECT_EQ(rig.model.targetByte(chip, c.address), 0x11 * (chip + 1)) << "chip " << int(chip);
    }
}

TEST_F(LinkTest, SecondDownloadReplacesTheFirstAndIsCheckedAgain) {
    useSetup(Rom27256, Split2x1);
    attachModel();
    loadImage(7);
    ASSERT_TRUE(download());
    image = patternImage(image.size(), 8);
    for (uint32_t a = 0; a < image.size(); ++a) program.pages().writeImageByte(a, image[a]);
    ASSERT_TRUE(download());
    EXPECT_EQ(model.verdict(), "");
    EXPECT_EQ(model.checker().downloadsCompleted(), 2u);
    expectUnitsHoldImage();
}

}  // namespace
}  // namespace quil::test
