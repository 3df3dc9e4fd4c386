// Text video memory and the video BIOS state.
#include "pc/pc_video.h"

#include <gtest/gtest.h>

#include "machine/machine.h"

namespace quil::pc {
namespace {

// Drives PcVideo directly, storing 16-bit words by segment and byte offset and checking them
// through load and through cells, the array of words behind a segment. The colour and mono
// segments keep separate contents, and mode and cursor calls act on the same object.
TEST(PcVideoTest, CellsAreStoredAtByteOffsetsOfEachSegment) {
    PcVideo video;
    video.store(VideoSegmentColour, 0, 0x7841);
    video.store(VideoSegmentColour, 2 * 1999, 0x1F42);
    video.store(VideoSegmentMono, 0, 0x0743);
    EXPECT_EQ(video.load(VideoSegmentColour, 0), 0x7841);
    EXPECT_EQ(video.cells(VideoSegmentColour)[1999], 0x1F42);
    EXPECT_EQ(video.load(VideoSegmentMono, 0), 0x0743);
    EXPECT_EQ(video.cells(VideoSegmentMono)[1999], 0);
}

// The low byte goes first: CDh fills the upper half of cell 0 and ABh the lower half of cell 1.
TEST(PcVideoTest, AStoreAtAnOddOffsetSpansTwoCells) {
    PcVideo video;
    video.store(VideoSegmentColour, 1, 0xABCD);
    EXPECT_EQ(video.cells(VideoSegmentColour)[0], 0xCD00);
    EXPECT_EQ(video.cells(VideoSegmentColour)[1], 0x00AB);
    EXPECT_EQ(video.load(VideoSegmentColour, 1), 0xABCD);
}

// 7FFFh is the last byte, the upper half of cell 16383, so 78h shows there as 7800h. Loading the
// word gives 0078h, with zero for the byte outside.
TEST(PcVideoTest, OutsideVideoMemoryNothingIsStored) {
    PcVideo video;
    video.store(VideoSegmentColour, 0x8000, 0x1234);
    video.store(VideoSegmentColour, 0x7FFF, 0x5678);  // only its low byte is video memory
    video.store(0xA000, 0, 0x1234);
    EXPECT_EQ(video.load(VideoSegmentColour, 0x8000), 0);
    EXPECT_EQ(video.load(VideoSegmentColour, 0x7FFF), 0x0078);
    EXPECT_EQ(video.cells(VideoSegmentColour)[16383], 0x7800);
    EXPECT_EQ(video.load(0xA000, 0), 0);
    EXPECT_EQ(video.cells(0xA000), nullptr);
}

TEST(PcVideoTest, SettingTheModeClearsItsMemoryUnlessBit7AsksToKeepIt) {
    PcVideo video;
    video.store(VideoSegmentColour, 0, 0x1234);
    video.setMode(0x83);
    EXPECT_EQ(video.mode(), 3);
    EXPECT_EQ(video.load(VideoSegmentColour, 0), 0x1234);
    video.setMode(3);
    // A cleared cell is a space, 20h, with attribute 07h.
    EXPECT_EQ(video.load(VideoSegmentColour, 0), 0x0720);
}

TEST(PcVideoTest, TheCursorIsHiddenByBit5OfItsStartLine) {
    PcVideo video;
    EXPECT_EQ(video.mode(), 3);
    EXPECT_FALSE(video.cursorHidden());
    video.setCursorShape(0x20, 0);
    EXPECT_TRUE(video.cursorHidden());
    video.setCursorShape(6, 7);
    EXPECT_FALSE(video.cursorHidden());
    video.setCursorShape(0x20, 0);
    video.setMode(3);  // a mode set gives the cursor its normal shape
    EXPECT_FALSE(video.cursorHidden());
}

}  // namespace
}  // namespace quil::pc
