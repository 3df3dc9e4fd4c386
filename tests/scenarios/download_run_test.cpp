// Whole download runs on the simulated PC: status lines, summary line,
// what QUIL.BIN holds afterwards, and the exit status.
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/setup_files.h"

namespace quil::test {
namespace {

// Intel Hex: 16 bytes 00..0F at 0100, then the end record.
const std::string Intel16At0100 =
    ":10010000000102030405060708090A0B0C0D0E0F77\r\n"
    ":00000001FF\r\n";

// One row is one run on a fresh PC; what a row does not name, such as the 2764 and the port being
// off, is fixed in the loop.
struct RunCase {
    const char* name;
    uint8_t cacheMode;
    bool cachePresent;
    std::string input;
    uint8_t fileType;
    std::string lines;    // status lines after "Getting setup file..."
    std::string summary;  // the summary line without its CR LF
};

// The summary varies with the data. Sixteen bytes at 0100h give 10h bytes and highest 10Fh; a
// highest address of 0 is left out; a cache created with zeros says "new bytes". The record at
// 2000h is the first address beyond an 8 KB image, so it counts 0 bytes and is reported as
// ignored, yet the run still exits with 0.
TEST(DownloadRun, StatusLinesAndSummaryWithPortOff) {
    // clang-format off
    const RunCase cases[] = {
        {"update", CacheUpdate, true, Intel16At0100, FileIntel,
         "Opening cache file...\r\nReading input file...\r\nClosing cache file...\r\n",
         "===== Done - 000010h bytes - highest 00010Fh"},
        {"update, cache missing", CacheUpdate, false, Intel16At0100, FileIntel,
         "Opening cache file...\r\nReading input file...\r\nClosing cache file...\r\n",
         "===== Done - 000010h bytes - highest 00010Fh"},
        {"new(ff)", CacheNewFF, true, Intel16At0100, FileIntel,
         "Creating cache file...\r\nReading input file...\r\nClosing cache file...\r\n",
         "===== Done - 000010h bytes - highest 00010Fh"},
        {"new(00)", CacheNew00, true, Intel16At0100, FileIntel,
         "Creating cache file...\r\nReading input file...\r\nClosing cache file...\r\n",
         "===== Done - 000010h new bytes - highest 00010Fh"},
        {"highest exactly 000100h", CacheUpdate, true, ":01010000AA54\r\n", FileIntel,
         "Opening cache file...\r\nReading input file...\r\nClosing cache file...\r\n",
         "===== Done - 000001h bytes - highest 000100h"},
        {"only address 0", CacheUpdate, true, ":01000000AA55\r\n", FileIntel,
         "Opening cache file...\r\nReading input file...\r\nClosing cache file...\r\n",
         "===== Done - 000001h bytes"},
        {"all data beyond the image", CacheUpdate, true, ":0120000011CE\r\n", FileIntel,
         "Opening cache file...\r\nReading input file...\r\nClosing cache file...\r\n",
         "===== Done - 000000h bytes - out of range data ignored"},
        {"hex text", CacheUpdate, true, "12 34\r\n56", FileHex,
         "Opening cache file...\r\nReading input file...\r\nClosing cache file...\r\n",
         "===== Done - 000003h bytes - highest 000002h"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimPc pc;
        // 2764 1x1: an 8 KB image.
        pc.putFile("QUIL.SET", setupFileWith(makeSetup(Rom2764, Split1x1, c.fileType, 0, c.cacheMode, PortOff)));
        // Without this file an update run still prints "Opening cache file..." and must still end
        // with a full image.
        if (c.cachePresent) pc.putFile("QUIL.BIN", std::vector<uint8_t>(8192, 0x55));
        pc.putFile("PROG.HEX", c.input);
        // The argument starts with a space, as a DOS command tail does, and its lower case must
        // find PROG.HEX.
        EXPECT_EQ(runProgram(pc, " prog.hex"), 0);
        EXPECT_EQ(pc.consoleOutput(), Banner + "Getting setup file...\r\n" + c.lines + "\r\n" + c.summary + "\r\n\r\n");
        // The size is that of the whole ROM, however few bytes the input held.
        ASSERT_EQ(pc.file("QUIL.BIN").size(), 8192u);
    }
}

// The old file is full of 55h, a value neither new mode fills with, so each mode leaves its own
// mark: update keeps 55h, the others replace it.
TEST(DownloadRun, CacheModeDecidesTheUntouchedBytes) {
    const std::pair<uint8_t, uint8_t> cases[] = {{CacheUpdate, 0x55}, {CacheNewFF, 0xFF}, {CacheNew00, 0x00}};
    for (const auto& [mode, fill] : cases) {
        SCOPED_TRACE(int(mode));
        sim::SimPc pc;
        pc.putFile("QUIL.SET", setupFileWith(makeSetup(Rom2764, Split1x1, FileIntel, 0, mode, PortOff)));
        pc.putFile("QUIL.BIN", std::vector<uint8_t>(8192, 0x55));
        pc.putFile("PROG.HEX", Intel16At0100);
        ASSERT_EQ(runProgram(pc, " PROG.HEX"), 0);
        auto image = pc.file("QUIL.BIN");
        for (size_t a = 0; a < image.size(); ++a) {
            // The record's data equals the low byte of its address, so 105h must hold 05h;
            // everything outside the 16 bytes must hold the fill.
            uint8_t expected = (a >= 0x100 && a < 0x110) ? uint8_t(a - 0x100) : fill;
            ASSERT_EQ(image[a], expected) << "address " << a;
        }
    }
}

TEST(DownloadRun, BinaryFileFillingA27256) {
    sim::SimPc pc;
    pc.putFile("QUIL.SET", setupFileWith(makeSetup(Rom27256, Split1x1, FileBinary, 0, CacheUpdate, PortOff)));
    std::vector<uint8_t> data(32768);
    // i * 7 alone repeats every 256 bytes. Adding the page number makes each page differ, so a
    // page written to the wrong place shows: byte 0 is 00h, byte 100h is 01h.
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + (i >> 8));
    pc.putFile("ROM.BIN", data);
    EXPECT_EQ(runProgram(pc, " rom.bin"), 0);
    // 8000h bytes fill the image exactly, so the highest address is its last one, 7FFFh.
    EXPECT_NE(pc.consoleOutput().find("\r\n===== Done - 008000h bytes - highest 007FFFh\r\n\r\n"), std::string::npos);
    EXPECT_EQ(pc.file("QUIL.BIN"), data);
}

// The digit 4 picks storedSetups[4]. Setup 0 differs from it in ROM, split, file type and cache
// mode, so using the wrong one would change both the summary and the image size.
TEST(DownloadRun, DigitSelectsTheSetupForThisRunOnly) {
    sim::SimPc pc;
    SetupBlock block{};
    block.storedSetups[0] = makeSetup(Rom27040, Split1x1, FileIntel, 0, CacheUpdate, PortOff);
    // The 10h moves the data: three bytes land at 10h to 12h, hence the highest address 000012h.
    block.storedSetups[4] = makeSetup(Rom2764, Split2x1, FileBinary, 0x10, CacheNew00, PortOff);
    std::vector<uint8_t> file(block.bytes(), block.bytes() + 92);
    pc.putFile("QUIL.SET", file);
    pc.putFile("A.BIN", std::string("\x01\x02\x03", 3));
    EXPECT_EQ(runProgram(pc, " a.bin 4"), 0);
    EXPECT_NE(pc.consoleOutput().find("===== Done - 000003h new bytes - highest 000012h"), std::string::npos);
    // The 2x1 split of 8 KB ROMs makes an image of two times 8192 bytes.
    EXPECT_EQ(pc.file("QUIL.BIN").size(), 16384u);
    EXPECT_EQ(pc.file("QUIL.SET"), file);  // a download run does not save
}

// The cache file is created before the input file is opened, so a misspelt name still leaves a
// complete image of FFh behind.
TEST(DownloadRun, MissingInputFileAfterTheCacheFileWasCreated) {
    sim::SimPc pc;
    pc.putFile("QUIL.SET", setupFileWith(makeSetup(Rom2764, Split1x1, FileIntel, 0, CacheNewFF, PortOff)));
    EXPECT_EQ(runProgram(pc, " MISSPELT.HEX"), 1);
    // The literal is split after \x07 because the F of "File" is a hex digit and would be read as
    // part of the escape.
    EXPECT_EQ(pc.consoleOutput(), Banner +
                                      "Getting setup file...\r\nCreating cache file...\r\nReading input file...\r\n"
                                      "\r\nINPUT FILE ERROR!!!  \x07"
                                      "File not found\r\n\r\n");
    EXPECT_EQ(pc.file("QUIL.BIN"), std::vector<uint8_t>(8192, 0xFF));
    // The error exit must close the cache file too, although no "Closing cache file..." line is
    // printed.
    EXPECT_EQ(pc.openHandles(), 0u);
}

TEST(DownloadRun, FormatErrorEndsWithoutSummary) {
    sim::SimPc pc;
    pc.putFile("QUIL.SET", setupFileWith(makeSetup(Rom2764, Split1x1, FileMotorola, 0, CacheUpdate, PortOff)));
    pc.putFile("QUIL.BIN", std::vector<uint8_t>(8192, 0x55));
    // The first record is good and holds 16 bytes for address 0. The second line also starts with
    // S but has a letter where the record type belongs, so the error comes after data was
    // accepted.
    pc.putFile("P.S19", "S1130000000102030405060708090A0B0C0D0E0F74\r\nStart of junk\r\n");
    EXPECT_EQ(runProgram(pc, " p.s19"), 1);
    EXPECT_EQ(pc.consoleOutput(), Banner +
                                      "Getting setup file...\r\nOpening cache file...\r\nReading input file...\r\n"
                                      "\r\nERROR!!!  \x07"
                                      "Incorrect Motorola S format\r\n\r\n");
    // The page the good record went to was still in a slot: not written back.
    EXPECT_EQ(pc.file("QUIL.BIN"), std::vector<uint8_t>(8192, 0x55));
}

// The port search fails only after the input was read, and the cache file is closed before the
// error is printed. The data is therefore kept although the exit status is 1, unlike after a
// format error.
TEST(DownloadRun, NoEmulatorAnswering) {
    sim::SimPc pc;
    pc.putFile("QUIL.SET", setupFileWith(makeSetup(Rom2764, Split1x1, FileIntel, 0, CacheUpdate, PortAuto)));
    pc.putFile("QUIL.BIN", std::vector<uint8_t>(8192, 0x55));
    pc.putFile("PROG.HEX", Intel16At0100);
    EXPECT_EQ(runProgram(pc, " PROG.HEX"), 1);
    EXPECT_EQ(pc.consoleOutput(), Banner +
                                      "Getting setup file...\r\nOpening cache file...\r\nReading input file...\r\n"
                                      "Downloading...\r\nClosing cache file...\r\n"
                                      "\r\nERROR!!!  \x07"
                                      "Quillon must be:\r\n"
                                      "\t  - connected to a parallel port\r\n"
                                      "\t  - powered by the target system\r\n\r\n");
    auto image = pc.file("QUIL.BIN");
    // The file held 55h before the run, so 00h and 0Fh at the ends of the record show that it was
    // written back.
    EXPECT_EQ(image[0x100], 0x00);
    EXPECT_EQ(image[0x10F], 0x0F);
}

}  // namespace
}  // namespace quil::test
