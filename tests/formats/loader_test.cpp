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
    EXPECT_FALSE(run.program.files().fileOpen());
}

// clang-format off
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
    Loader& loader() { return run.program.loader(); }
    std::vector<uint8_t> flushedImage() {
        run.program.pages().flushPages();
        return run.cacheFile();
    }
    LoadHarness run;
};
// clang-format on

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
    run.program.setups().liveSetup.setOffset(0x1000);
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
    EXPECT_FALSE(run.program.cache().cacheOpen());
    EXPECT_EQ(run.pc.openHandles(), 0u);
}

// Runs of bytes stored at once end exactly as the same bytes stored one by
// one: the image, the statistics, the next address and the DOS calls of the
// page slots. The image is 512 KB (64 pages), so runs cross page edges, the
// image's end and the wrap of the 24-bit address space, and a sequence of
// runs over more than four pages shows which slot each miss replaces.
struct StoreRunCase {
    const char* name;
    std::vector<std::pair<uint32_t, uint16_t>> runs;  // address, count
};

void PrintTo(const StoreRunCase& c, std::ostream* os) { *os << c.name; }

class StoreRun : public testing::TestWithParam<StoreRunCase> {
protected:
    struct Outcome {
        std::vector<uint32_t> nextAddresses;
        LoadStatistics statistics;
        sim::DosCallCounts counts;
        std::vector<uint8_t> image;
    };
    template <typename Store>
    static Outcome storeAll(const StoreRunCase& c, Store store) {
        LoadHarness run(loadSetup(FileBinary, 0, Rom27040));
        run.prepare("");
        Outcome outcome;
        for (const auto& [address, count] : c.runs) {
            std::vector<uint8_t> data(count);
            for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(address + i * 7 + 3);
            outcome.nextAddresses.push_back(store(run.program.loader(), address, data));
        }
        outcome.counts = run.pc.dosCounts();
        outcome.statistics = run.statistics();
        run.program.pages().flushPages();
        outcome.image = run.cacheFile();
        return outcome;
    }
};

TEST_P(StoreRun, EndsAsTheSameBytesStoredOneByOne) {
    Outcome byRun = storeAll(GetParam(), [](Loader& loader, uint32_t address, const std::vector<uint8_t>& data) {
        return loader.storeBytes(address, data.data(), uint16_t(data.size()));
    });
    Outcome byByte = storeAll(GetParam(), [](Loader& loader, uint32_t address, const std::vector<uint8_t>& data) {
        for (uint8_t value : data) address = loader.storeLoadedByte(address, value);
        return address;
    });
    EXPECT_EQ(byRun.nextAddresses, byByte.nextAddresses);
    EXPECT_EQ(byRun.statistics.bytesStored, byByte.statistics.bytesStored);
    EXPECT_EQ(byRun.statistics.highestAddress, byByte.statistics.highestAddress);
    EXPECT_EQ(byRun.statistics.outOfRange, byByte.statistics.outOfRange);
    EXPECT_EQ(byRun.counts.read, byByte.counts.read);
    EXPECT_EQ(byRun.counts.write, byByte.counts.write);
    EXPECT_EQ(byRun.counts.seek, byByte.counts.seek);
    EXPECT_TRUE(byRun.image == byByte.image);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Runs, StoreRun,
    testing::Values(
        StoreRunCase{"inside_one_page", {{0x0100, 200}}}, StoreRunCase{"across_a_page_edge", {{0x1F80, 300}}},
        StoreRunCase{"over_three_pages", {{0x1FFF, 2 * 8192 + 2}}},
        StoreRunCase{"past_the_image_end", {{0x7FF00, 600}}},
        StoreRunCase{"wholly_beyond_the_image", {{0x90000, 100}}},
        StoreRunCase{"wrapping_round_to_zero", {{0xFFFFF0, 64}}}, StoreRunCase{"nothing", {{0x10, 0}}},
        // Page 0 swept in one run, then three pages touched: the fifth page
        // replaces page 0, and page 3 is still held when it comes back.
        StoreRunCase{"swept_page_is_replaced_first",
                     {{0, 8192}, {0x2100, 1}, {0x4100, 1}, {0x6100, 1}, {0x8100, 1}, {0x6200, 1}}},
        // The same with page 0 swept up to its last byte only: it is kept.
        StoreRunCase{"page_short_of_its_last_byte_is_kept",
                     {{0, 8191}, {0x2100, 1}, {0x4100, 1}, {0x6100, 1}, {0x8100, 1}, {0x0100, 1}}},
        // The last byte passed by a run that goes on into the next page.
        StoreRunCase{"last_byte_passed_by_a_run_into_the_next_page",
                     {{0, 1}, {0x1F00, 512}, {0x4100, 1}, {0x6100, 1}, {0x8100, 1}, {0x6200, 1}}}),
    [](const testing::TestParamInfo<StoreRunCase>& info) { return std::string(info.param.name); });

}  // namespace
// clang-format on
}  // namespace quil::test
