// QUIL.BIN: kept when exactly imageSize long, otherwise created afresh with
// the fill byte of CacheMode; reopened for the page slots; closed with or
// without writing back.
#include "store/cache_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/store_harness.h"

namespace quil::test {
namespace {

// Opens, creates, closes and abandons QUIL.BIN on a simulated DOS and checks the file's bytes, the
// console text, the DOS call counts and the open handles. The setup comes first, because
// imageSize() follows from the ROM type and split; then the file is put in place and the operation
// runs inside catchExit, which tells a normal return from an exit. Image bytes go through
// program.pages(), which works on the handle the cache file leaves open. The error tests pair a
// prepared disk and an injected DOS failure with the report prefix it must lead to.
constexpr char Opening[] = "Opening cache file...\r\n";
constexpr char Creating[] = "Creating cache file...\r\n";

std::vector<uint8_t> pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    // The i >> 13 term tells the 8192-byte pages apart. 13 * 8192 is a multiple of 256, so without
    // it all pages would be equal; with it byte 0 is 0 and byte 8192 is 1.
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 13 + (i >> 13));
    return bytes;
}

struct ModeCase {
    uint8_t cacheMode;
    uint8_t fill;
    const char* name;
};
// CacheUpdate and CacheNewFF share the fill 0xFF; they differ in name and mode, not in the bytes a
// fresh file gets.
const ModeCase Modes[] = {{CacheUpdate, 0xFF, "Update"}, {CacheNewFF, 0xFF, "New(FF)"}, {CacheNew00, 0x00, "New(00)"}};

class CacheFileTest : public StoreTest {
protected:
    CacheFile& cache() { return program.cache(); }
    // nullopt means that body returned without ending the run. ASSERT_EQ leaves only run itself,
    // so the calling test goes on after a failure here.
    void run(const std::function<void()>& body) { ASSERT_EQ(catchExit(body), std::nullopt) << pc.consoleOutput(); }
    // Flags of 0 mark a slot as empty. Right after an open or a close no slot may still hold a
    // page, or its bytes could pass for those of the next file.
    bool slotsEmpty() {
        for (uint8_t i = 0; i < PageSlotCount; ++i) {
            if (program.pages().slot(i).flags != 0) return false;
        }
        return true;
    }
};

// Any mode keeps a file of the right length, as the editor run does.
TEST_F(CacheFileTest, FileOfTheRightLengthIsKept) {
    useSetup(Rom27128, Split1x2);
    for (const ModeCase& mode : Modes) {
        SCOPED_TRACE(mode.name);
        // Changed in place after useSetup, so the ROM type, the split and the computed geometry
        // stay the same in all rounds.
        program.setups().liveSetup.cacheMode = mode.cacheMode;
        pc.putFile("QUIL.BIN", pattern(imageSize()));
        pc.clearConsole();
        // With the counts zeroed here, create and write at 0 show that the open neither replaced
        // nor refilled the file.
        pc.resetDosCounts();
        run([&] { cache().openCacheFile(); });
        EXPECT_EQ(pc.consoleOutput(), Opening);
        EXPECT_EQ(pc.dosCounts().create, 0u);
        EXPECT_EQ(pc.dosCounts().write, 0u);
        EXPECT_TRUE(cache().cacheOpen());
        EXPECT_TRUE(slotsEmpty());
        EXPECT_FALSE(program.files().fileOpen());
        EXPECT_EQ(pc.openHandles(), 1u);  // the cache handle alone
        // Byte 20000 is byte 3616 of the third page (2 * 8192 + 3616). All slots are empty, so the
        // page has to come through the reopened handle; pattern holds 0xA2 there.
        run([&] { EXPECT_EQ(program.pages().readImageByte(20000), pattern(imageSize())[20000]); });
        EXPECT_EQ(pc.file("QUIL.BIN"), pattern(imageSize()));
        // Closed within the round: the next one expects exactly one open handle again.
        run([&] { cache().closeCacheFile(); });
    }
}

// Missing, shorter or longer: created afresh with the fill byte, and only
// "Opening cache file..." is printed.
TEST(CacheFile, FileOfAnyOtherLengthIsRecreatedWithTheFillByte) {
    struct LengthCase {
        const char* name;
        bool present;
        bool relative;  // bytes is added to imageSize
        // A plain length, or with relative a difference from imageSize: -1 gives 32767 bytes for
        // this 32768-byte image, and 32768 doubles it. Unused when present is false.
        long bytes;
    };
    // clang-format off
    const LengthCase lengths[] = {
        {"missing", false, false, 0},       {"empty", true, false, 0},        {"one byte", true, false, 1},
        {"one byte short", true, true, -1}, {"one byte long", true, true, 1}, {"one page", true, false, 8192},
        {"twice as long", true, true, 32768},
    };
    // clang-format on
    for (const ModeCase& mode : Modes) {
        for (const LengthCase& length : lengths) {
            SCOPED_TRACE(std::string(mode.name) + ", " + length.name);
            // A new PC for each combination, so no file, console text or handle carries over.
            sim::SimPc pc;
            auto program = makeProgram(pc);
            program.setups().liveSetup = makeSetup(Rom27128, Split2x1, FileIntel, 0, mode.cacheMode);
            program.geometry().computeGeometry();
            // Signed, so that adding a negative length.bytes works before the cast to size_t.
            const long size = long(program.geometry().imageSize());
            if (length.present)
                pc.putFile("QUIL.BIN", pattern(size_t(length.relative ? size + length.bytes : length.bytes)));
            EXPECT_EQ(catchExit([&] { program.cache().openCacheFile(); }), std::nullopt);
            EXPECT_EQ(pc.consoleOutput(), Opening);
            EXPECT_EQ(pc.file("QUIL.BIN"), filled(size_t(size), mode.fill));
            EXPECT_TRUE(program.cache().cacheOpen());
            EXPECT_EQ(pc.openHandles(), 1u);
            // Reading the last image byte through a page slot shows that the new file was reopened
            // for paging at its full length.
            EXPECT_EQ(catchExit([&] { EXPECT_EQ(program.pages().readImageByte(uint32_t(size - 1)), mode.fill); }),
                      std::nullopt);
        }
    }
}

// createCacheFile always starts afresh, with one whole-buffer write per
// 8192 bytes of the image.
TEST(CacheFile, CreateFillsTheWholeImage) {
    struct Case {
        uint8_t romType, setSplit;
        unsigned writes;
    };
    // writes is the image size divided by 8192: one 8 KB chip gives 1, four 32 KB chips (128 KB)
    // give 16, and four 512 KB chips (2 MB) give 256.
    const Case sizes[] = {{Rom2764, Split1x1, 1}, {Rom27256, Split2x2, 16}, {Rom27040, Split4x1, 256}};
    for (const Case& c : sizes) {
        for (const ModeCase& mode : Modes) {
            SCOPED_TRACE(std::string(mode.name) + ", " + std::to_string(c.writes) + " pages");
            sim::SimPc pc;
            auto program = makeProgram(pc);
            program.setups().liveSetup = makeSetup(c.romType, c.setSplit, FileIntel, 0, mode.cacheMode);
            program.geometry().computeGeometry();
            pc.putFile("QUIL.BIN", pattern(program.geometry().imageSize()));  // the right length, still replaced
            EXPECT_EQ(catchExit([&] { program.cache().createCacheFile(); }), std::nullopt);
            EXPECT_EQ(pc.consoleOutput(), Creating);
            EXPECT_EQ(pc.dosCounts().write, c.writes);
            EXPECT_EQ(pc.file("QUIL.BIN"), filled(program.geometry().imageSize(), mode.fill));
            EXPECT_TRUE(program.cache().cacheOpen());
            EXPECT_EQ(pc.openHandles(), 1u);
        }
    }
}

TEST_F(CacheFileTest, CloseWritesBackAndCloses) {
    useSetup(Rom2764, Split1x4);
    run([&] {
        cache().createCacheFile();
        // Byte 1 of the fourth and last page of this 32 KB image. The change waits in a page slot
        // until closeCacheFile writes it back.
        program.pages().writeImageByte(3 * 8192 + 1, 0x5A);
    });
    pc.clearConsole();
    run([&] { cache().closeCacheFile(); });
    EXPECT_EQ(pc.consoleOutput(), "Closing cache file...\r\n");
    EXPECT_FALSE(cache().cacheOpen());
    EXPECT_EQ(pc.openHandles(), 0u);
    EXPECT_EQ(pc.file("QUIL.BIN")[3 * 8192 + 1], 0x5A);
    EXPECT_TRUE(slotsEmpty());
}

TEST_F(CacheFileTest, AbandonClosesWithoutWritingBack) {
    // Filling with 0x00 makes the file's expected content known: a 0x5A at offset 100 would mean
    // the changed page was written after all.
    useSetup(Rom2764, Split1x4, CacheNew00);
    run([&] {
        cache().createCacheFile();
        program.pages().writeImageByte(100, 0x5A);
    });
    pc.clearConsole();
    // Leaves out the writes of the fill, so a write count of 0 below speaks for the abandon alone.
    pc.resetDosCounts();
    run([&] { cache().abandonCacheFile(); });
    EXPECT_EQ(pc.consoleOutput(), "");
    EXPECT_FALSE(cache().cacheOpen());
    EXPECT_EQ(pc.openHandles(), 0u);
    EXPECT_EQ(pc.dosCounts().write, 0u);
    EXPECT_EQ(pc.file("QUIL.BIN"), filled(imageSize(), 0x00));
    // With nothing open a second abandon is allowed and does nothing: the close count stays at 1.
    run([&] { cache().abandonCacheFile(); });
    EXPECT_EQ(pc.dosCounts().close, 1u);
}

// After a close the file can be opened again, as the editor does after an
// accepted setup menu.
TEST_F(CacheFileTest, ReopenAfterCloseKeepsTheImage) {
    useSetup(Rom27256, Split1x1);
    run([&] {
        cache().createCacheFile();
        // The last byte of the 32768-byte image. It reads back as 0x01 after the reopen only if
        // the close wrote its page and the open kept the file.
        program.pages().writeImageByte(0x7FFF, 0x01);
        cache().closeCacheFile();
        cache().openCacheFile();
        EXPECT_EQ(program.pages().readImageByte(0x7FFF), 0x01);
    });
    // The one create is createCacheFile's own; a second would mean that the open had rejected the
    // length.
    EXPECT_EQ(pc.dosCounts().create, 1u);
}

// --- errors ---

std::function<void(sim::SimPc&, ProgramParts&)> cacheSetup(bool withFile, long lengthChange = 0) {
    // Captures by value, because the returned function runs after cacheSetup's parameters are
    // gone.
    return [withFile, lengthChange](sim::SimPc& pc, ProgramParts& program) {
        program.setups().liveSetup = makeSetup(Rom27128, Split1x2, FileIntel);
        program.geometry().computeGeometry();
        // A lengthChange of -1 or +1 fails the length check and sends openCacheFile on to recreate
        // the file.
        if (withFile) pc.putFile("QUIL.BIN", pattern(size_t(long(program.geometry().imageSize()) + lengthChange)));
    };
}

void openCache(ProgramParts& program) { program.cache().openCacheFile(); }
void createCache(ProgramParts& program) { program.cache().createCacheFile(); }

// The number given to failNext is how many calls of that kind pass first. openCacheFile opens a
// kept file twice, so failing the first open reports INPUT FILE (the length check) and failing the
// second reports CACHE FILE (the reopen for the pages).
TEST(CacheFileErrors, EveryStepFailsUnderItsPrefix) {
    // clang-format off
    const FatalPath paths[] = {
        {"open for the length check", cacheSetup(true), failNext(sim::DosCall::Open), openCache, "INPUT FILE ",
         Opening},
        {"seek of the length check", cacheSetup(true), failNext(sim::DosCall::Seek), openCache, "CACHE FILE ",
         Opening},
        {"read of the length check", cacheSetup(true), failNext(sim::DosCall::Read), openCache, "FILE READ ",
         Opening},
        {"create", cacheSetup(false), failNext(sim::DosCall::Create), createCache, "OUTPUT FILE ", Creating},
        {"create after the check", cacheSetup(true, -1), failNext(sim::DosCall::Create), openCache,
         "OUTPUT FILE ", Opening},
        {"fill", cacheSetup(false), failNext(sim::DosCall::Write, 2), createCache, "FILE WRITE ", Creating},
        {"reopen after create", cacheSetup(false), failNext(sim::DosCall::Open), createCache, "CACHE FILE ",
         Creating},
        {"reopen of a kept file", cacheSetup(true), failNext(sim::DosCall::Open, 1), openCache, "CACHE FILE ",
         Opening},
        {"reopen of a recreated file", cacheSetup(true, +1), failNext(sim::DosCall::Open, 1), openCache,
         "CACHE FILE ", Opening},
    };
    // clang-format on
    expectFatalForEveryCode(paths[0], DosErrorFileNotFound);
    // Row 0 runs apart, without the code for file not found: in the length check that code means a
    // missing file, which is created instead of ending the run.
    for (size_t i = 1; i < sizeof(paths) / sizeof(paths[0]); ++i) expectFatalForEveryCode(paths[i]);
}

// The filled file is closed before it is reopened for the pages; a close
// that fails (on Linux: the new file could not be put in place) is a failed
// write, and the file is not reopened.
TEST(CacheFileErrors, AFailedCloseAfterTheFillFailsUnderFileWrite) {
    sim::SimPc pc;
    auto program = makeProgram(pc);
    cacheSetup(false)(pc, program);
    pc.failCall(sim::DosCall::Close, DosErrorAccessDenied);
    EXPECT_EQ(catchExit([&] { program.cache().createCacheFile(); }), std::optional<int>(1));
    EXPECT_NE(pc.consoleOutput().find("\r\nFILE WRITE ERROR!!!  \x07"
                                      "Access denied\r\n"),
              std::string::npos)
        << pc.consoleOutput();
    // No open at all: the run ended at the close, before the reopen for the pages.
    EXPECT_EQ(pc.dosCounts().open, 0u);
    EXPECT_FALSE(program.cache().cacheOpen());
}

TEST(CacheFileErrors, DiskFullWhileFillingIsInsufficientDiskSpace) {
    // The 32 KB image takes four writes. Two fit, and the third finds room for just 100 of its
    // 8192 bytes, a short write that is reported as code 0.
    expectFatalReport(
        {"short fill", cacheSetup(false), diskRoomFor(2 * 8192 + 100), createCache, "FILE WRITE ", Creating}, 0,
        "Insufficient disk space");
}

}  // namespace
}  // namespace quil::test
