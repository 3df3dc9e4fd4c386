#include <gtest/gtest.h>

#include "formats/load_harness.h"

namespace quil::test {
namespace {

// One file that every reader reads differently: an Intel record storing AB
// at 0002, an S1 record storing CD at 0010, hex pairs, and raw bytes.
const std::string Mixed = ":01000200AB52 S1040010CD1E";

struct DispatchCase {
    uint8_t fileType;
    std::vector<ImageBlock> blocks;
};

void PrintTo(const DispatchCase& c, std::ostream* os) { *os << "FileType " << int(c.fileType); }

std::vector<ImageBlock> intelResult() { return {{0x02, {0xAB}}}; }
std::vector<ImageBlock> motorolaResult() { return {{0x10, {0xCD}}}; }
std::vector<ImageBlock> hexResult() {
    return {{0, {0x01, 0x00, 0x02, 0x00, 0xAB, 0x52, 0x10, 0x40, 0x01, 0x0C, 0xD1}}};
}
std::vector<ImageBlock> binaryResult() { return {{0, std::vector<uint8_t>(Mixed.begin(), Mixed.end())}}; }

class ReaderChoice : public testing::TestWithParam<DispatchCase> {};

TEST_P(ReaderChoice, FollowsTheLowTwoBitsOfFileType) {
    const DispatchCase& c = GetParam();
    SCOPED_TRACE(testing::Message() << "FileType " << int(c.fileType));
    LoadHarness run(loadSetup(c.fileType));
    EXPECT_EQ(run.load(Mixed), std::nullopt);
    EXPECT_EQ(run.cacheFile(), expectedImage(run.imageSize(), c.blocks));
    EXPECT_FALSE(run.program->files.fileOpen());
}

INSTANTIATE_TEST_SUITE_P(
    FileTypes, ReaderChoice,
    testing::Values(DispatchCase{0, intelResult()}, DispatchCase{1, motorolaResult()}, DispatchCase{2, hexResult()},
                    DispatchCase{3, binaryResult()}, DispatchCase{4, intelResult()},
                    DispatchCase{5, motorolaResult()}, DispatchCase{6, hexResult()},
                    DispatchCase{7, binaryResult()}, DispatchCase{0xFC, intelResult()},
                    DispatchCase{0xFF, binaryResult()}));

class StoreStep : public testing::Test {
protected:
    StoreStep() : run(loadSetup(FileBinary, 0)) { run.prepare(""); }  // an 8 KB image
    Loader& loader() { return run.program->loader; }
    std::vector<uint8_t> flushedImage() {
        run.program->pages.flushPages();
        return run.cacheFile();
    }
    LoadHarness run;
};

TEST_F(StoreStep, StatisticsStartAtZero) {
    EXPECT_EQ(loader().statistics().bytesStored, 0u);
    EXPECT_EQ(loader().statistics().highestAddress, 0u);
    EXPECT_FALSE(loader().statistics().outOfRange);
}

TEST_F(StoreStep, StoresTheLastByteOfTheImage) {
    EXPECT_EQ(loader().storeLoadedByte(0x1FFF, 0x5A), 0x2000u);
    EXPECT_EQ(loader().statistics().bytesStored, 1u);
    EXPECT_EQ(loader().statistics().highestAddress, 0x1FFFu);
    EXPECT_FALSE(loader().statistics().outOfRange);
    EXPECT_EQ(flushedImage(), expectedImage(0x2000, {{0x1FFF, {0x5A}}}));
}

TEST_F(StoreStep, DropsAndFlagsAByteAtImageSize) {
    EXPECT_EQ(loader().storeLoadedByte(0x2000, 0x5A), 0x2001u);
    EXPECT_EQ(loader().statistics().bytesStored, 0u);
    EXPECT_EQ(loader().statistics().highestAddress, 0u);
    EXPECT_TRUE(loader().statistics().outOfRange);
    EXPECT_EQ(flushedImage(), expectedImage(0x2000, {}));
}

TEST_F(StoreStep, NextAddressWrapsAt24Bits) {
    EXPECT_EQ(loader().storeLoadedByte(0xFFFFFF, 1), 0u);
    EXPECT_TRUE(loader().statistics().outOfRange);
}

TEST_F(StoreStep, CountsRewritesAndKeepsTheHighestAddress) {
    loader().storeLoadedByte(0x20, 1);
    loader().storeLoadedByte(0x20, 1);  // same address, same value
    loader().storeLoadedByte(0x10, 2);  // lower: the highest address stays
    EXPECT_EQ(loader().statistics().bytesStored, 3u);
    EXPECT_EQ(loader().statistics().highestAddress, 0x20u);
    EXPECT_EQ(flushedImage(), expectedImage(0x2000, {{0x10, {2}}, {0x20, {1}}}));
}

TEST_F(StoreStep, RecordDataSubtractsTheOffsetAndStartsAtThePosition) {
    run.program->setups.liveSetup.setOffset(0x1000);
    for (uint8_t i = 0; i < 8; ++i) loader().recordBuffer[i] = uint8_t(0xB0 + i);
    loader().storeRecordData(0x1100, 3, 4);
    EXPECT_EQ(loader().statistics().bytesStored, 4u);
    EXPECT_EQ(flushedImage(), expectedImage(0x2000, {{0x100, {0xB3, 0xB4, 0xB5, 0xB6}}}));
}

TEST_F(StoreStep, RecordDataOfCountZeroStoresNothing) {
    loader().storeRecordData(0, 0, 0);
    EXPECT_EQ(loader().statistics().bytesStored, 0u);
    EXPECT_FALSE(loader().statistics().outOfRange);
}

TEST_F(StoreStep, RecordRunningPastTheImageHasItsTailDropped) {
    for (uint8_t i = 0; i < 8; ++i) loader().recordBuffer[i] = i;
    loader().storeRecordData(0x1FFD, 0, 8);
    EXPECT_EQ(loader().statistics().bytesStored, 3u);
    EXPECT_EQ(loader().statistics().highestAddress, 0x1FFFu);
    EXPECT_TRUE(loader().statistics().outOfRange);
    EXPECT_EQ(flushedImage(), expectedImage(0x2000, {{0x1FFD, {0, 1, 2}}}));
}

TEST_F(StoreStep, RecordDataNeverReadsPastTheRecordBuffer) {
    for (auto& b : loader().recordBuffer) b = 0x77;
    loader().storeRecordData(0, 250, 100);
    EXPECT_EQ(loader().statistics().bytesStored, 5u);
}

TEST_F(StoreStep, FormatErrorPrintsTheMessageAndEndsWithStatusOne) {
    auto status = catchExit([&] { loader().formatError("Incorrect Intel Hex format`~"); });
    EXPECT_EQ(status, std::optional<int>(ExitFailure));
    EXPECT_EQ(run.pc.consoleOutput(), formatErrorOutput("Incorrect Intel Hex format"));
    EXPECT_FALSE(run.program->cache.cacheOpen());
    EXPECT_EQ(run.pc.openHandles(), 0u);
}

}  // namespace
}  // namespace quil::test
