// Whole runs that pass through the setup menu.
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/setup_files.h"

namespace quil::test {
namespace {

// Drives the program through its setup menu with keys queued before the run starts, then checks
// the setup file, the cache file and the exact console text. Enter saves and lets a requested
// download go on; Esc ends the run with nothing written. All keys must be queued up front, because
// the run reads them without returning to the test. The console strings also fix the order of the
// steps, with loading reported before saving.
const std::string Getting = "Getting setup file...\r\n";
const std::string Saving = "Saving setup file...\r\n";

TEST(MenuRunModes, NoWordWithValidFile) {
    const SetupRecord stored = makeSetup(Rom27512, Split1x2, FileHex, 0x1234, CacheUpdate, PortLpt1);
    const auto file = setupFileWith(stored, 2);
    {
        SCOPED_TRACE("Enter saves the edited setup");
        sim::SimPc pc;
        pc.putFile("QUIL.SET", file);
        pc.pushKeys("r\r");  // 27512 -> 27256
        EXPECT_EQ(runProgram(pc, ""), 0);
        // Only the ROM type may differ: the other fields and the current number 2 must come back
        // as they were stored.
        SetupRecord edited = stored;
        edited.romType = Rom27256;
        EXPECT_EQ(pc.file("QUIL.SET"), setupFileWith(edited, 2));
        EXPECT_EQ(pc.consoleOutput(), Banner + Getting + Saving + "\r\n");
        EXPECT_FALSE(pc.hasFile("QUIL.BIN"));
        // An empty queue shows that the menu took both keys.
        EXPECT_EQ(pc.keysWaiting(), 0u);
    }
    {
        SCOPED_TRACE("Esc leaves the file untouched");
        sim::SimPc pc;
        pc.putFile("QUIL.SET", file);
        // Editing keys come before Esc, so an unchanged file shows that edits are dropped, not
        // merely that none were made.
        pc.pushKeys("rsf");
        pc.pushKey(0x1B);
        EXPECT_EQ(runProgram(pc, " 7"), 0);
        EXPECT_EQ(pc.file("QUIL.SET"), file);
        EXPECT_EQ(pc.consoleOutput(), Banner + Getting + "\r\n");
        // Comparing contents alone would miss a rewrite with identical bytes; the create count
        // catches it.
        EXPECT_EQ(pc.dosCounts().create, 0u);
    }
}

TEST(MenuRunModes, NoWordWithoutFileOpensTheMenuOnce) {
    sim::SimPc pc;
    pc.pushKeys("\r");  // a second menu would wait for keys that never come
    EXPECT_EQ(runProgram(pc, ""), 0);
    // Enter on untouched defaults saves every field as code 0, which makes 92 zero bytes.
    EXPECT_EQ(pc.file("QUIL.SET"), std::vector<uint8_t>(92, 0));
    EXPECT_EQ(pc.consoleOutput(), Banner + Getting + Saving + "\r\n");
}

TEST(MenuRunModes, FileNameWithoutSetupFile) {
    {
        SCOPED_TRACE("Esc ends the run before the cache file is touched");
        sim::SimPc pc;
        pc.putFile("PROG.BIN", std::string("\x11\x22", 2));
        pc.pushKey(0x1B);
        EXPECT_EQ(runProgram(pc, " prog.bin 3"), 0);
        EXPECT_FALSE(pc.hasFile("QUIL.SET"));
        EXPECT_FALSE(pc.hasFile("QUIL.BIN"));
        EXPECT_EQ(pc.consoleOutput(), Banner + Getting + "\r\n");
    }
    {
        SCOPED_TRACE("Enter saves and the download run follows with the settings just chosen");
        sim::SimPc pc;
        pc.putFile("PROG.BIN", std::string("\x11\x22", 2));
        // 2764 (R six times), Binary (F three times), New(00) (C twice), port Off (P four times).
        pc.pushKeys("rrrrrrfffccpppp\r");
        EXPECT_EQ(runProgram(pc, " prog.bin 3"), 0);
        // The menu starts from zeros and each key press moves its code up by one, so six presses
        // of R reach code 6, Rom2764.
        const SetupRecord chosen = makeSetup(Rom2764, Split1x1, FileBinary, 0, CacheNew00, PortOff);
        EXPECT_EQ(pc.file("QUIL.SET"), setupFileWith(chosen, 0));  // the digit is not applied
        EXPECT_EQ(pc.consoleOutput(), Banner + Getting + Saving +
                                          "Creating cache file...\r\nReading input file...\r\nClosing cache file...\r\n"
                                          "\r\n===== Done - 000002h new bytes - highest 000001h\r\n\r\n");
        auto image = pc.file("QUIL.BIN");
        // One 2764 chip holds 8 KB, so the image is 8192 bytes although the input has only two.
        ASSERT_EQ(image.size(), 8192u);
        EXPECT_EQ(image[0], 0x11);
        EXPECT_EQ(image[1], 0x22);
        // Bytes the input does not reach hold the 00 fill of the chosen cache mode.
        EXPECT_EQ(image[2], 0x00);
    }
}

TEST(MenuRunModes, BadSetupFileOpensTheMenuOnSetupZero) {
    sim::SimPc pc;
    // One byte too long, so the file is rejected whatever it contains.
    pc.putFile("QUIL.SET", std::vector<uint8_t>(93, 0x01));
    pc.pushKeys("d\r");
    EXPECT_EQ(runProgram(pc, " 5"), 0);
    // The base is all zeros, so neither the 0x01 bytes nor the digit 5 survive. Had the digit been
    // applied, the edit would land in byte 5 * 9 + 8 = 53 and byte 91 would be 5.
    std::vector<uint8_t> expected(92, 0);
    expected[8] = DelaysOn;  // setup 0, FastDelays
    EXPECT_EQ(pc.file("QUIL.SET"), expected);
}

TEST(MenuRunModes, EditWithoutSetupFileGoesThroughTheMenuFirst) {
    sim::SimPc pc;
    // Esc in the menu ends the run, so the editor never gets to create a cache file.
    pc.pushKey(0x1B);
    EXPECT_EQ(runProgram(pc, " edit"), 0);
    EXPECT_FALSE(pc.hasFile("QUIL.SET"));
    EXPECT_FALSE(pc.hasFile("QUIL.BIN"));
}

}  // namespace
}  // namespace quil::test
