// The four page slots: hits, the replacement rule, the access marks, write
// back of changed pages, DOS traffic per page, and the page errors.
#include "store/page_buffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/store_harness.h"

namespace quil::test {
namespace {

constexpr uint32_t Page = 8192;

uint8_t patternByte(uint32_t address) { return uint8_t(address * 31 + (address >> 13) * 7 + (address >> 21)); }

std::vector<uint8_t> patternImage(uint32_t size) {
    std::vector<uint8_t> bytes(size);
    for (uint32_t a = 0; a < size; ++a) bytes[a] = patternByte(a);
    return bytes;
}

// A 2 MB image (27040, 4x1: 256 pages) holding the pattern, cache file open.
class PageBufferTest : public StoreTest {
protected:
    void SetUp() override {
        useSetup(Rom27040, Split4x1);
        pc.putFile("QUIL.BIN", patternImage(imageSize()));
        ASSERT_EQ(catchExit([&] { program.cache().openCacheFile(); }), std::nullopt);
        pc.resetDosCounts();
        pc.clearConsole();
    }

    PageBuffer& pages() { return program.pages(); }
    void run(const std::function<void()>& body) { ASSERT_EQ(catchExit(body), std::nullopt) << pc.consoleOutput(); }
    void touch(uint32_t page, uint32_t offset = 100) {
        run([&] { EXPECT_EQ(pages().readImageByte(page * Page + offset), patternByte(page * Page + offset)); });
    }
    void write(uint32_t address, uint8_t value) {
        run([&] { pages().writeImageByte(address, value); });
    }

    // The page of each slot, -1 for an empty one.
    std::vector<int> slotPages() {
        std::vector<int> held;
        for (uint8_t i = 0; i < PageSlotCount; ++i) {
            const PageSlot& slot = pages().slot(i);
            held.push_back((slot.flags & SlotValid) ? slot.page : -1);
        }
        return held;
    }
    std::vector<uint8_t> slotFlags() {
        std::vector<uint8_t> flags;
        for (uint8_t i = 0; i < PageSlotCount; ++i) flags.push_back(pages().slot(i).flags);
        return flags;
    }
};

// Five pages touched in turn, none at its first or last byte: the first four
// fill the slots, the fifth replaces the fourth in slot 3.
TEST_F(PageBufferTest, FifthPageTakesSlotThree) {
    for (uint32_t page : {10, 20, 30, 40, 50}) touch(page);
    EXPECT_EQ(slotPages(), (std::vector<int>{10, 20, 30, 50}));
    EXPECT_EQ(slotFlags(), std::vector<uint8_t>(4, SlotValid));
    EXPECT_EQ(pc.dosCounts().read, 5u);
    EXPECT_EQ(pc.dosCounts().seek, 5u);
    EXPECT_EQ(pc.dosCounts().write, 0u);
    for (uint32_t page : {10, 20, 30}) touch(page, 5000);  // still there: no DOS
    EXPECT_EQ(pc.dosCounts().read, 5u);
}

// With all four slots in use, the first of slots 0 to 2 whose page has had
// both its first and its last byte accessed is the victim; else slot 3.
TEST_F(PageBufferTest, VictimIsTheFirstPassedSlotAheadOfSlotThree) {
    struct Case {
        std::string name;
        std::vector<std::vector<uint32_t>> offsetsPerSlot;  // accessed after the four loads
        int victim;
    };
    const std::vector<Case> cases = {
        {"nothing passed", {{}, {}, {}, {}}, 3},
        {"slot 1 passed, slot 0 not", {{}, {0, 8191}, {}, {}}, 1},
        {"slots 0 and 1 passed", {{0, 8191}, {8191, 0}, {}, {}}, 0},
        {"slot 2 passed", {{}, {}, {8191, 4000, 0}, {}}, 2},
        {"first only and last only", {{0}, {8191}, {0, 1, 8190}, {}}, 3},
        {"only slot 3 passed", {{}, {}, {}, {0, 8191}}, 3},
        {"slots 1 and 2 passed", {{1, 8190}, {0, 8191}, {0, 8191}, {0, 8191}}, 1},
    };
    const int loaded[4] = {10, 20, 30, 40};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run([&] { pages().flushPages(); });
        for (int page : loaded) touch(page);
        for (uint8_t slot = 0; slot < 4; ++slot) {
            for (uint32_t offset : c.offsetsPerSlot[slot]) touch(loaded[slot], offset);
        }
        touch(99);
        std::vector<int> expected(loaded, loaded + 4);
        expected[c.victim] = 99;
        EXPECT_EQ(slotPages(), expected);
        EXPECT_EQ(pages().slot(uint8_t(c.victim)).flags, SlotValid);
    }
}

// Reads and writes mark offsets 0 and 8191, also on a hit in a slot other
// than the last one used; only writes dirty.
TEST_F(PageBufferTest, AccessesMarkTheFirstAndLastByte) {
    struct Case {
        uint32_t offset;
        bool write;
        uint8_t flags;
    };
    const Case cases[] = {
        {100, false, SlotValid},
        {0, false, SlotValid | SlotFirstSeen},
        {8191, false, SlotValid | SlotLastSeen},
        {1, false, SlotValid},
        {8190, false, SlotValid},
        {100, true, SlotValid | SlotDirty},
        {0, true, SlotValid | SlotDirty | SlotFirstSeen},
        {8191, true, SlotValid | SlotDirty | SlotLastSeen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + (c.write ? " write" : " read"));
        run([&] { pages().flushPages(); });
        touch(7);
        touch(8);  // slot 0 is now not the slot used last
        if (c.write) {
            write(7 * Page + c.offset, patternByte(7 * Page + c.offset));
        } else {
            touch(7, c.offset);
        }
        EXPECT_EQ(slotPages(), (std::vector<int>{7, 8, -1, -1}));
        EXPECT_EQ(pages().slot(0).flags, c.flags);
        EXPECT_EQ(pages().slot(1).flags, SlotValid);
    }
}

TEST_F(PageBufferTest, WritesReadBackAndReachTheFileOnlyByFlush) {
    write(3 * Page + 17, 0x99);
    run([&] { EXPECT_EQ(pages().readImageByte(3 * Page + 17), 0x99); });
    EXPECT_EQ(pc.file("QUIL.BIN")[3 * Page + 17], patternByte(3 * Page + 17));
    EXPECT_EQ(pc.dosCounts().write, 0u);
    run([&] { pages().flushPages(); });
    EXPECT_EQ(pc.dosCounts().write, 1u);
    EXPECT_EQ(pc.file("QUIL.BIN")[3 * Page + 17], 0x99);
    EXPECT_EQ(slotFlags(), std::vector<uint8_t>(4, 0));
}

// A page changed in slot 3 is written back when a miss takes that slot.
TEST_F(PageBufferTest, EvictionWritesBackADirtyPage) {
    for (uint32_t page : {10, 20, 30, 40}) touch(page);
    write(40 * Page + 5, 0x11);
    touch(50);
    EXPECT_EQ(pc.dosCounts().write, 1u);
    EXPECT_EQ(pc.file("QUIL.BIN")[40 * Page + 5], 0x11);
    EXPECT_EQ(slotPages(), (std::vector<int>{10, 20, 30, 50}));
    touch(60);  // slot 3 again, now clean: nothing written
    EXPECT_EQ(pc.dosCounts().write, 1u);
}

TEST_F(PageBufferTest, WritingTheByteAlreadyThereStillDirtiesThePage) {
    write(12 * Page + 300, patternByte(12 * Page + 300));
    EXPECT_EQ(pages().slot(0).flags, SlotValid | SlotDirty);
    run([&] { pages().flushPages(); });
    EXPECT_EQ(pc.dosCounts().write, 1u);
    EXPECT_EQ(pc.file("QUIL.BIN"), patternImage(imageSize()));
}

TEST_F(PageBufferTest, PagesOnlyReadAreNeverWrittenBack) {
    for (uint32_t page = 0; page < 12; ++page) touch(page);
    run([&] { pages().flushPages(); });
    EXPECT_EQ(pc.dosCounts().write, 0u);
}

// After a flush every slot is empty, the file equals the image, and the
// next access reads its page from the file again.
TEST_F(PageBufferTest, FlushLeavesTheFileEqualToTheImage) {
    std::vector<uint8_t> image = patternImage(imageSize());
    const uint32_t addresses[] = {0, 8191, 8192, 5 * Page + 4, 200 * Page, 255 * Page + 8191, 77 * Page + 1};
    uint8_t value = 1;
    for (uint32_t a : addresses) {
        write(a, value);
        image[a] = value++;
    }
    run([&] { pages().flushPages(); });
    EXPECT_EQ(slotFlags(), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(pc.file("QUIL.BIN"), image);
    pc.resetDosCounts();
    run([&] { EXPECT_EQ(pages().readImageByte(200 * Page), 5); });
    EXPECT_EQ(pc.dosCounts().read, 1u);
}

// A fatal error after some pages went back: the file holds exactly the
// evicted pages; the pages still dirty in the slots are lost.
TEST_F(PageBufferTest, FatalErrorKeepsOnlyTheEvictedPages) {
    for (uint32_t page = 1; page <= 6; ++page) write(page * Page + 100, 0xAA);
    EXPECT_EQ(slotPages(), (std::vector<int>{1, 2, 3, 6}));
    EXPECT_EQ(catchExit([&] { program.files().openFile("NODIR\\PROG.HEX"); }), std::optional<int>(1));
    EXPECT_EQ(pc.consoleOutput(), fileErrorReport("INPUT FILE ", "Path not found"));
    std::vector<uint8_t> expected = patternImage(imageSize());
    expected[4 * Page + 100] = 0xAA;
    expected[5 * Page + 100] = 0xAA;
    EXPECT_EQ(pc.file("QUIL.BIN"), expected);
    EXPECT_EQ(pc.openHandles(), 0u);
}

// A sequential sweep costs one seek and one read per page loaded and one
// seek and one write per page written back, never anything per byte.
TEST_F(PageBufferTest, SequentialSweepCallsDosOncePerPage) {
    const uint32_t size = imageSize();
    run([&] {
        for (uint32_t a = 0; a < size; ++a) pages().writeImageByte(a, uint8_t(a >> 5));
        pages().flushPages();
    });
    EXPECT_EQ(pc.dosCounts().read, 256u);
    EXPECT_EQ(pc.dosCounts().write, 256u);
    EXPECT_EQ(pc.dosCounts().seek, 512u);
    pc.resetDosCounts();
    bool same = true;
    run([&] {
        for (uint32_t a = 0; a < size; ++a) same = same && pages().readImageByte(a) == uint8_t(a >> 5);
        pages().flushPages();
    });
    EXPECT_TRUE(same);
    EXPECT_EQ(pc.dosCounts().read, 256u);
    EXPECT_EQ(pc.dosCounts().seek, 256u);
    EXPECT_EQ(pc.dosCounts().write, 0u);
}

// Four sweeps side by side, as the 4x1 download reads the same offset of the
// four chips in turn: each sweep keeps its page, so every page loads once.
TEST_F(PageBufferTest, FourInterleavedSweepsLoadEveryPageOnce) {
    const uint32_t chip = program.geometry().chipSize();
    bool same = true;
    run([&] {
        for (uint32_t offset = 0; offset < chip; ++offset) {
            for (uint32_t c = 0; c < 4; ++c) {
                uint32_t a = c * chip + offset;
                same = same && pages().readImageByte(a) == patternByte(a);
            }
        }
    });
    EXPECT_TRUE(same);
    EXPECT_EQ(pc.dosCounts().read, 256u);
    EXPECT_EQ(pc.dosCounts().write, 0u);
}

// --- page errors, all under "CACHE FILE " ---

// A 27128 cache file (two pages a chip) created afresh, then `then`.
std::function<void(sim::SimPc&, ProgramParts&)> openCache(uint8_t setSplit,
                                                          std::function<void(ProgramParts&)> then = nullptr) {
    return [setSplit, then](sim::SimPc&, ProgramParts& program) {
        program.setups().liveSetup = makeSetup(Rom27128, setSplit, FileIntel);
        program.geometry().computeGeometry();
        program.cache().createCacheFile();
        if (then) then(program);
    };
}

void readAt(ProgramParts& program, uint32_t address) { program.pages().readImageByte(address); }

TEST(PageBufferErrors, PageTrafficFailsUnderCacheFile) {
    auto dirtyFirstPage = [](ProgramParts& program) { program.pages().writeImageByte(0, 1); };
    auto dirtyFourPages = [](ProgramParts& program) {
        for (uint32_t page = 0; page < 4; ++page) program.pages().writeImageByte(page * Page + 9, 1);
    };
    auto flush = [](ProgramParts& program) { program.pages().flushPages(); };
    // clang-format off
    const FatalPath paths[] = {
        {"seek to load", openCache(Split1x1), failNext(sim::DosCall::Seek), [](ProgramParts& p) { readAt(p, 5); },
         "CACHE FILE "},
        {"page read", openCache(Split1x1), failNext(sim::DosCall::Read), [](ProgramParts& p) { readAt(p, Page + 5); },
         "CACHE FILE "},
        {"seek to write back", openCache(Split1x1, dirtyFirstPage), failNext(sim::DosCall::Seek), flush,
         "CACHE FILE "},
        {"page write in flush", openCache(Split1x1, dirtyFirstPage), failNext(sim::DosCall::Write), flush,
         "CACHE FILE "},
        {"page write on eviction", openCache(Split1x4, dirtyFourPages), failNext(sim::DosCall::Write),
         [](ProgramParts& p) { readAt(p, 4 * Page); }, "CACHE FILE "},
        {"page write in close", openCache(Split1x1, dirtyFirstPage), failNext(sim::DosCall::Write),
         [](ProgramParts& p) { p.cache().closeCacheFile(); }, "CACHE FILE ", "Closing cache file...\r\n"},
    };
    // clang-format on
    for (const FatalPath& path : paths) expectFatalForEveryCode(path);
}

// A page that does not fit on a full disk: here a page beyond the end of a
// two-page file, so that writing it back must grow the file.
TEST(PageBufferErrors, ShortPageWriteIsInsufficientDiskSpace) {
    FatalPath path{"short page write",
                   openCache(Split1x1, [](ProgramParts& p) { p.pages().writeImageByte(5 * Page, 1); }),
                   diskRoomFor(100), [](ProgramParts& p) { p.pages().flushPages(); }, "CACHE FILE "};
    expectFatalReport(path, 0, "Insufficient disk space");
}

}  // namespace
}  // namespace quil::test
