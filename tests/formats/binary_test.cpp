/*
 * Loads raw binary files on the simulated PC and compares the resulting cache file with the
 * expected image byte for byte. Each test builds its own LoadHarness, whose load() creates a cache
 * file of FF, runs the loader and then flushes the pages. The cache file equals the image only
 * after that flush, so the image checks have to follow load().
 */
#include <gtest/gtest.h>

#include "formats/load_harness.h"

namespace quil::test {
namespace {

TEST(BinaryReader, FillsFromTheOffsetOn) {
    auto data = countingBytes(300, 0x80);
    LoadHarness run(loadSetup(FileBinary, 0x100));
    EXPECT_EQ(run.load(data), std::nullopt);
    EXPECT_EQ(run.cacheFile(), expectedImage(run.imageSize(), {{0x100, data}}));
    EXPECT_EQ(run.statistics().bytesStored, 300u);
    // 300 bytes from 0x100 on end at 0x100 + 0x12B = 0x22B: the address of the last byte stored,
    // not the one after it.
    EXPECT_EQ(run.statistics().highestAddress, 0x22Bu);
    EXPECT_FALSE(run.statistics().outOfRange);
    EXPECT_FALSE(run.program.files().fileOpen());
}

TEST(BinaryReader, EveryByteValueIsData) {
    auto data = bytesOf({0x1A, 0x00, 0x1A, 0xFF, 0x0D, 0x0A, 0x3A, 0x53});
    LoadHarness run(loadSetup(FileBinary, 0));
    EXPECT_EQ(run.load(data), std::nullopt);
    EXPECT_EQ(run.cacheFile(), expectedImage(run.imageSize(), {{0, data}}));
    EXPECT_EQ(run.statistics().bytesStored, 8u);
}

TEST(BinaryReader, FillsTheImageToItsEndAndDropsTheRest) {
    auto data = countingBytes(0x200);
    LoadHarness run(loadSetup(FileBinary, 0x1F00));  // an 8 KB image
    EXPECT_EQ(run.load(data), std::nullopt);
    std::vector<uint8_t> stored(data.begin(), data.begin() + 0x100);
    EXPECT_EQ(run.cacheFile(), expectedImage(run.imageSize(), {{0x1F00, stored}}));
    EXPECT_EQ(run.statistics().bytesStored, 0x100u);
    EXPECT_EQ(run.statistics().highestAddress, 0x1FFFu);
    EXPECT_TRUE(run.statistics().outOfRange);
}

TEST(BinaryReader, OffsetBeyondTheImageStoresNothing) {
    // 0x2000 is the first address past an 8 KB image. The highest address stays 0, so only
    // outOfRange tells that data was dropped.
    LoadHarness run(loadSetup(FileBinary, 0x2000));
    EXPECT_EQ(run.load(countingBytes(10)), std::nullopt);
    EXPECT_EQ(run.cacheFile(), expectedImage(run.imageSize(), {}));
    EXPECT_EQ(run.statistics().bytesStored, 0u);
    EXPECT_EQ(run.statistics().highestAddress, 0u);
    EXPECT_TRUE(run.statistics().outOfRange);
}

TEST(BinaryReader, EmptyFileChangesNothing) {
    LoadHarness run(loadSetup(FileBinary, 0));
    EXPECT_EQ(run.load(std::vector<uint8_t>{}), std::nullopt);
    EXPECT_EQ(run.cacheFile(), expectedImage(run.imageSize(), {}));
    EXPECT_EQ(run.statistics().bytesStored, 0u);
    EXPECT_FALSE(run.statistics().outOfRange);
    EXPECT_FALSE(run.program.files().fileOpen());
}

TEST(BinaryReader, CallsDosOncePerBufferAndPage) {
    // 20000 bytes: three reads of the input file and the read that finds its
    // end, plus one read per cache page loaded (three); three pages written.
    auto data = countingBytes(20000);
    LoadHarness run(loadSetup(FileBinary, 0, Rom27040, Split1x1));
    EXPECT_EQ(run.load(data), std::nullopt);
    // The DOS counts restart in prepare(), so creating the cache file is not included. The reads
    // with data bring 8192 + 8192 + 3616 bytes.
    EXPECT_EQ(run.pc.dosCounts().read, 4u + 3u);
    EXPECT_EQ(run.pc.dosCounts().write, 3u);
    EXPECT_EQ(run.cacheFile(), expectedImage(run.imageSize(), {{0, data}}));
}

}  // namespace
}  // namespace quil::test
