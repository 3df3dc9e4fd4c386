// QUIL.SET: loading (missing, wrong length, out-of-range contents, valid,
// with and without a forced setup number) and saving.
#include "setup/setup_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/store_harness.h"

namespace quil::test {
namespace {

// Checks how the setup file is loaded into the in-memory block and the live setup, and how it is
// saved back. Loading has three outcomes: a missing file leaves the state alone, a bad one zeroes
// the block, and a valid one selects a setup and computes the geometry. Saving copies the live
// setup into the current slot before writing all 92 bytes. The fixture fills the state with
// non-zero values so that untouched and zeroed can be told apart, and separate tests force DOS
// errors and check the fatal reports.
constexpr char Getting[] = "Getting setup file...\r\n";
constexpr char Saving[] = "Saving setup file...\r\n";

// Ten different setups, every code in range, mono flag 0x81, current 4.
std::vector<uint8_t> fullSetupFile() {
    SetupBlock block{};
    // The modulo keeps every code in range while the records differ. Setup 9 gets RomType 9 % 7 =
    // 2, SetSplit 9 % 6 = 3 and Offset 09121B, which still fits in 24 bits.
    for (uint8_t n = 0; n < StoredSetupCount; ++n) {
        block.storedSetups[n] =
            makeSetup(uint8_t(n % RomTypeCount), uint8_t(n % SetSplitCount), uint8_t(n % FileTypeCount), 0x010203u * n,
                      uint8_t(n % CacheModeCount), uint8_t(n % PortSettingCount), uint8_t(n % FastDelaysCount));
    }
    block.monoFlag = 0x81;
    block.currentSetup = 4;
    // The block is copied as raw bytes, so its memory layout is the file layout: ten records of 9
    // bytes, the mono flag at 90 and the current number at 91.
    return std::vector<uint8_t>(block.bytes(), block.bytes() + SetupFileSize);
}

std::vector<uint8_t> blockBytes(const SetupState& setups) {
    return std::vector<uint8_t>(setups.block.bytes(), setups.block.bytes() + SetupFileSize);
}

class SetupFileTest : public StoreTest {
protected:
    SetupState& setups() { return program.setups(); }

    // Puts something other than zero everywhere in the setup state.
    void fillState() {
        // No field here is left at a value the tests would take for a zeroed setup.
        setups().liveSetup = makeSetup(Rom27512, Split2x2, FileBinary, 0xABCDEF, CacheNew00, PortLpt3, DelaysOn);
        std::memset(setups().block.bytes(), 0x01, SetupFileSize);
        setups().block.currentSetup = 7;
    }

    std::optional<bool> load(bool forcedGiven = false, uint8_t forced = 0) {
        // Stays empty if the loader exits the program instead of returning, so comparing the
        // result with true or false fails as well.
        std::optional<bool> loaded;
        auto status = catchExit([&] { loaded = program.setupFile().loadSetupFile(forcedGiven, forced); });
        EXPECT_EQ(status, std::nullopt) << pc.consoleOutput();
        return loaded;
    }
};

TEST_F(SetupFileTest, MissingFileFailsQuietlyAndTouchesNothing) {
    fillState();
    // A full copy taken before the load, as the block and the live setup are both compared with it
    // afterwards.
    const SetupState before = setups();
    // The forced number 3 must not reach the current setup when there is no file; the block
    // comparison below would show it.
    EXPECT_EQ(load(true, 3), std::optional<bool>(false));
    EXPECT_EQ(pc.consoleOutput(), Getting);
    EXPECT_EQ(blockBytes(setups()), blockBytes(before));
    EXPECT_EQ(std::memcmp(&setups().liveSetup, &before.liveSetup, sizeof(SetupRecord)), 0);
    EXPECT_EQ(program.geometry().imageSize(), 0u);  // not computed
}

// A file of the wrong length, or one whose current number or codes are out
// of range, fails with the whole block zeroed; liveSetup stays.
TEST_F(SetupFileTest, BadFilesZeroTheBlockAndFail) {
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    // Damages one byte of an otherwise valid file. The index is 9 * setup + field, with fields at
    // 0 RomType, 1 SetSplit, 2 FileType, 3 to 5 Offset, 6 CacheMode, 7 PortSetting and 8
    // FastDelays. PortSetting of setup 8 is therefore byte 79.
    auto with = [](size_t index, uint8_t value) {
        std::vector<uint8_t> bytes = fullSetupFile();
        bytes[index] = value;
        return bytes;
    };
    // One byte less and one byte more than 92 test the length rule at its edges.
    std::vector<uint8_t> shorter = fullSetupFile();
    shorter.pop_back();
    std::vector<uint8_t> longer = fullSetupFile();
    longer.push_back(0);
    // Each bad code is the first value past its range, or 255. Records are checked even when they
    // are not selected: setup 6 is neither the current 4 nor the forced 2, yet its bad RomType
    // rejects the whole file.
    std::vector<Case> cases = {
        {"empty", {}},
        {"91 bytes", shorter},
        {"93 bytes", longer},
        {"8192 bytes", std::vector<uint8_t>(8192, 0)},
        {"current setup 10", with(91, 10)},
        {"current setup 255", with(91, 255)},
        {"RomType 7 in setup 0", with(0, 7)},
        {"SetSplit 6 in setup 9", with(9 * 9 + 1, 6)},
        {"FileType 4 in setup 3", with(3 * 9 + 2, 4)},
        {"CacheMode 3 in setup 5", with(5 * 9 + 6, 3)},
        {"PortSetting 5 in setup 8", with(8 * 9 + 7, 5)},
        {"FastDelays 2 in setup 1", with(1 * 9 + 8, 2)},
        {"RomType 255 in an unused setup", with(6 * 9, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc.putFile("QUIL.SET", c.bytes);
        pc.clearConsole();
        // Has to be repeated for each case, because the previous load left the block zeroed and a
        // load that did nothing would then pass.
        fillState();
        const SetupRecord live = setups().liveSetup;
        EXPECT_EQ(load(true, 2), std::optional<bool>(false));
        EXPECT_EQ(pc.consoleOutput(), Getting);
        EXPECT_EQ(blockBytes(setups()), std::vector<uint8_t>(SetupFileSize, 0));
        EXPECT_EQ(std::memcmp(&setups().liveSetup, &live, sizeof(SetupRecord)), 0);
        // The rejecting path must close the file too.
        EXPECT_EQ(pc.openHandles(), 0u);
        // A failed load does not repair or rewrite the file; that is left to a later save.
        EXPECT_EQ(pc.file("QUIL.SET"), c.bytes);
    }
}

TEST_F(SetupFileTest, ValidFileSelectsItsCurrentSetup) {
    pc.putFile("QUIL.SET", fullSetupFile());
    EXPECT_EQ(load(), std::optional<bool>(true));
    EXPECT_EQ(pc.consoleOutput(), Getting);
    EXPECT_EQ(blockBytes(setups()), fullSetupFile());
    EXPECT_EQ(std::memcmp(&setups().liveSetup, &setups().block.storedSetups[4], sizeof(SetupRecord)), 0);
    // setup 4: RomType 27256, SetSplit 2x2
    EXPECT_EQ(program.geometry().chipSize(), 0x8000u);
    // A 27256 holds 0x8000 bytes and a 2x2 split uses four chips, so the image is 4 * 0x8000 =
    // 0x20000.
    EXPECT_EQ(program.geometry().imageSize(), 0x20000u);
    EXPECT_EQ(pc.openHandles(), 0u);
}

TEST_F(SetupFileTest, ForcedDigitSelectsThatSetupForThisRunOnly) {
    // Digit 0 shows that the given flag decides, not a non-zero number. Digit 4 equals the stored
    // current setup, and 9 is the last slot.
    for (uint8_t digit : {0, 4, 6, 9}) {
        SCOPED_TRACE(int(digit));
        pc.putFile("QUIL.SET", fullSetupFile());
        EXPECT_EQ(load(true, digit), std::optional<bool>(true));
        EXPECT_EQ(setups().block.currentSetup, digit);
        // The temporary vector lives until the end of the full expression, so the pointer into it
        // is valid for the memcmp call.
        EXPECT_EQ(std::memcmp(&setups().liveSetup, &fullSetupFile()[9 * digit], sizeof(SetupRecord)), 0);
        EXPECT_EQ(pc.file("QUIL.SET"), fullSetupFile());
    }
}

// The highest code of every field, and any mono flag, are taken as they are.
TEST_F(SetupFileTest, HighestCodesAndAnyMonoFlagAreValid) {
    SetupBlock block{};
    for (SetupRecord& record : block.storedSetups) {
        record = makeSetup(RomTypeCount - 1, SetSplitCount - 1, FileTypeCount - 1, 0xFFFFFF, CacheModeCount - 1,
                           PortSettingCount - 1, FastDelaysCount - 1);
    }
    // The flag byte has no range check, unlike the current number beside it.
    block.monoFlag = 0xFE;
    block.currentSetup = 9;
    std::vector<uint8_t> bytes(block.bytes(), block.bytes() + SetupFileSize);
    pc.putFile("QUIL.SET", bytes);
    EXPECT_EQ(load(), std::optional<bool>(true));
    EXPECT_EQ(blockBytes(setups()), bytes);
    // Four 2764 chips of 0x2000 bytes each make 0x8000.
    EXPECT_EQ(program.geometry().imageSize(), 0x8000u);  // 2764, 4x1
}

TEST_F(SetupFileTest, SaveStoresLiveSetupInItsSlotAndWrites92Bytes) {
    pc.putFile("QUIL.SET", fullSetupFile());
    ASSERT_EQ(load(true, 6), std::optional<bool>(true));
    // Changed only in memory: the slot in the block still holds the loaded record until the save
    // copies it over.
    setups().liveSetup = makeSetup(Rom27010, Split1x2, FileMotorola, 0x012345, CacheNewFF, PortLpt2, DelaysOn);
    pc.clearConsole();
    EXPECT_EQ(catchExit([&] { program.setupFile().saveSetupFile(); }), std::nullopt);
    EXPECT_EQ(pc.consoleOutput(), Saving);
    std::vector<uint8_t> expected = fullSetupFile();
    // Offset is stored low byte first, so 0x012345 becomes 45 23 01.
    const uint8_t record[9] = {Rom27010, Split1x2, FileMotorola, 0x45, 0x23, 0x01, CacheNewFF, PortLpt2, DelaysOn};
    std::memcpy(&expected[9 * 6], record, 9);
    // The forced number lasts for one run only as long as nothing is saved; a save makes it the
    // current setup in the file.
    expected[91] = 6;
    EXPECT_EQ(pc.file("QUIL.SET"), expected);
    // Two 27010 chips of 0x20000 bytes make 0x40000. The load computed the size for the old setup
    // 6, so this value shows that saving computes the geometry again.
    EXPECT_EQ(program.geometry().imageSize(), 0x40000u);
    EXPECT_EQ(pc.openHandles(), 0u);
}

// A bad file, then the menu's defaults saved: a 92-byte file of zeros.
TEST_F(SetupFileTest, SaveAfterABadFileWritesDefaults) {
    pc.putFile("QUIL.SET", std::vector<uint8_t>(91, 0x33));
    EXPECT_EQ(load(true, 5), std::optional<bool>(false));
    // Copies the zeroed current setup into the live one. The failed load left the live setup alone
    // and saving stores it into the slot, so this step must come before the save.
    setups().selectStoredSetup();
    EXPECT_EQ(catchExit([&] { program.setupFile().saveSetupFile(); }), std::nullopt);
    EXPECT_EQ(pc.file("QUIL.SET"), std::vector<uint8_t>(SetupFileSize, 0));
}

// --- errors ---

void arrangeSetupFile(sim::SimPc& pc, ProgramParts&) { pc.putFile("QUIL.SET", fullSetupFile()); }
// The return value is dropped because the error cases expect the program to exit, not to return.
void loadIt(ProgramParts& program) { program.setupFile().loadSetupFile(false, 0); }
void saveIt(ProgramParts& program) { program.setupFile().saveSetupFile(); }

TEST(SetupFileErrors, LoadAndSaveFailUnderTheirPrefixes) {
    // File not found is left out: it counts as a missing setup file, so the load returns false
    // instead of ending the run.
    expectFatalForEveryCode({"open", arrangeSetupFile, failNext(sim::DosCall::Open), loadIt, "INPUT FILE ", Getting},
                            DosErrorFileNotFound);
    expectFatalForEveryCode({"read", arrangeSetupFile, failNext(sim::DosCall::Read), loadIt, "FILE READ ", Getting});
    expectFatalForEveryCode(
        {"end-of-file read", arrangeSetupFile, failNext(sim::DosCall::Read, 1), loadIt, "FILE READ ", Getting});
    // Saving needs no earlier load or existing file, so nothing is arranged for it.
    expectFatalForEveryCode({"create", nullptr, failNext(sim::DosCall::Create), saveIt, "OUTPUT FILE ", Saving});
    expectFatalForEveryCode({"write", nullptr, failNext(sim::DosCall::Write), saveIt, "FILE WRITE ", Saving});
}

TEST(SetupFileErrors, DiskFullOnSaveIsInsufficientDiskSpace) {
    // Room for 50 of the 92 bytes lets only part of the file be written. The report carries code 0
    // and its own message in place of a DOS error text.
    expectFatalReport({"short write", nullptr, diskRoomFor(50), saveIt, "FILE WRITE ", Saving}, 0,
                      "Insufficient disk space");
}

}  // namespace
}  // namespace quil::test
