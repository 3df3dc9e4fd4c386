// The page-slot block is apart from the program's data on DOS: pages move
// between it and a file only through the page-slot calls, and ordinary
// reads and writes never touch it. The simulated PC holds programs to that.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "sim/sim_pc.h"

namespace quil::sim {
namespace {

// Checks the border between the page-slot block and the rest of memory on a SimPc. Each test opens
// PAGE.BIN for reading and writing through openFile, then moves bytes with the page-slot calls or
// the ordinary ones. A buffer on the wrong side of the border raises std::logic_error instead of
// returning a failed DosAnswer, so it cannot pass for a disk error.
class PageSlotCalls : public ::testing::Test {
protected:
    SimPc pc;
    // Initialised from pc, so it must stay declared after it: members are set up in the order of
    // declaration.
    uint8_t* block = pc.pageSlotBlock();

    uint16_t openFile(const std::string& contents) {
        pc.putFile("PAGE.BIN", std::vector<uint8_t>(contents.begin(), contents.end()));
        DosAnswer answer = pc.dosOpen("PAGE.BIN", DosAccessReadWrite);
        EXPECT_FALSE(answer.failed);
        return answer.value;
    }
};

TEST_F(PageSlotCalls, MovePagesBetweenTheBlockAndAFile) {
    uint16_t handle = openFile("abcdef");
    // Ends exactly at the last byte of the block, the furthest a page may reach.
    DosAnswer read = pc.dosReadPageSlot(handle, block + PageSlotBlockSize - 4, 4);
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.value, 4);
    EXPECT_EQ(std::string(block + PageSlotBlockSize - 4, block + PageSlotBlockSize), "abcd");

    block[0] = 'X';
    block[1] = 'Y';
    // The read left the file position at 4, so X and Y replace "ef".
    DosAnswer written = pc.dosWritePageSlot(handle, block, 2);
    EXPECT_FALSE(written.failed);
    EXPECT_EQ(written.value, 2);
    EXPECT_EQ(pc.file("PAGE.BIN"), std::vector<uint8_t>({'a', 'b', 'c', 'd', 'X', 'Y'}));
    // Page-slot calls are counted together with the ordinary reads and writes.
    EXPECT_EQ(pc.dosCounts().read, 1u);
    EXPECT_EQ(pc.dosCounts().write, 1u);
}

TEST_F(PageSlotCalls, OrdinaryCallsMustNotTouchTheBlock) {
    uint16_t handle = openFile("abcdef");
    uint8_t outside[8] = {};
    struct Case {
        uint8_t* buffer;
        uint16_t count;
        bool rejected;
    } cases[] = {
        {block, 1, true},
        {block + PageSlotBlockSize - 1, 1, true},
        {block - 2, 3, true},  // runs into the block
        {outside, 8, false},
    };
    for (const Case& test : cases) {
        size_t at = size_t(test.buffer - block);
        if (test.rejected) {
            EXPECT_THROW(pc.dosRead(handle, test.buffer, test.count), std::logic_error) << "offset " << at;
            EXPECT_THROW(pc.dosWrite(handle, test.buffer, test.count), std::logic_error) << "offset " << at;
        } else {
            // The file has only 6 bytes for the 8 asked; a short read is fine here, as only the
            // absence of an exception matters.
            EXPECT_NO_THROW(pc.dosRead(handle, test.buffer, test.count));
            EXPECT_NO_THROW(pc.dosWrite(handle, test.buffer, test.count));
        }
    }
}

TEST_F(PageSlotCalls, PageSlotCallsMustStayInsideTheBlock) {
    uint16_t handle = openFile("abcdef");
    uint8_t outside[8] = {};
    struct Case {
        uint8_t* buffer;
        uint16_t count;
    } cases[] = {
        {outside, 4},
        {block + PageSlotBlockSize - 3, 4},  // runs past the end
        {block + PageSlotBlockSize, 1},
    };
    for (const Case& test : cases) {
        EXPECT_THROW(pc.dosReadPageSlot(handle, test.buffer, test.count), std::logic_error) << test.count;
        EXPECT_THROW(pc.dosWritePageSlot(handle, test.buffer, test.count), std::logic_error) << test.count;
    }
    // The rejected writes must not have stored even the part of the range that lay inside the
    // block.
    EXPECT_EQ(pc.file("PAGE.BIN"), std::vector<uint8_t>({'a', 'b', 'c', 'd', 'e', 'f'}));
}

}  // namespace
}  // namespace quil::sim
