// Whole runs: the help text and the monochrome toggle.
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/setup_files.h"

namespace quil::test {
namespace {

// Runs the whole program on a simulated PC with a given command tail, then checks the exit code,
// the console text and the files left behind. The help runs must stop before any DOS file call,
// while a longer word starting with the same letters goes down the file name path. The toggle runs
// come from one table, where each row gives the setup file before and after. A fresh SimPc per run
// keeps files, keys and call counts from leaking between cases.
const std::string Help =
    "\r\nCommand line syntax:\r\n\r\n"
    "QUIL x                 ;invoke setup menu\r\n"
    "QUIL filename x        ;download file\r\n"
    "QUIL EDIT x            ;invoke editor\r\n"
    "QUIL MONO x            ;toggle monochrome mode\r\n"
    "\r\nNote: x is an optional digit which forces the use of that setup\r\n";

TEST(Help, PrintsBannerAndSyntaxAndTouchesNoFile) {
    // The switch works in either case, and a digit or file name before or after it changes
    // nothing.
    for (const std::string tail : {" /h", " /H", " /H 5", " x.hex /h", " 3 /h 4"}) {
        SCOPED_TRACE(tail);
        sim::SimPc pc;
        EXPECT_EQ(runProgram(pc, tail), 0);
        EXPECT_EQ(pc.consoleOutput(), Banner + Help + "\r\n");
        const auto& calls = pc.dosCounts();
        // The counts are summed, so one open or read is enough to fail the case.
        EXPECT_EQ(calls.open + calls.create + calls.read + calls.write + calls.seek + calls.close, 0u);
    }
}

TEST(Help, LongerWordIsAFileName) {
    // /HELP is an input file name: the setup file is read (here it is
    // missing, so the menu opens first and Esc ends the run).
    sim::SimPc pc;
    pc.pushKey(0x1B);
    EXPECT_EQ(runProgram(pc, " /HELP"), 0);
    // rfind with position 0 is a prefix test, since output may follow once the menu has run.
    EXPECT_EQ(pc.consoleOutput().rfind(Banner + "Getting setup file...\r\n", 0), 0u);
    EXPECT_EQ(pc.consoleOutput().find("Command line syntax"), std::string::npos);
}

struct MonoCase {
    const char* name;
    std::vector<uint8_t> before;  // empty: no QUIL.SET
    bool present;
    std::string tail;
    std::vector<uint8_t> after;
    const char* line;
};

// Takes the file by value, so the caller's base bytes stay unchanged and can serve several rows.
// The indexing is unchecked: the vector must hold at least 92 bytes.
std::vector<uint8_t> withMonoAndCurrent(std::vector<uint8_t> file, uint8_t mono, uint8_t current) {
    file[90] = mono;
    file[91] = current;
    return file;
}

TEST(MonoToggle, LeavesExactlyTheExpectedSetupFile) {
    const SetupRecord s3 = makeSetup(Rom27256, Split2x1, FileMotorola, 0x012345, CacheNew00, PortLpt2, DelaysOn);
    std::vector<uint8_t> valid = setupFileWith(s3, 3, 0);
    // Current 1 differs from stored setup 3, so the row with digit 3 shows byte 91 really changing
    // from 1 to 3.
    valid[91] = 1;  // current setup 1, setup 3 stored
    const std::vector<uint8_t> zero(92, 0);

    // Only bit 0 of the flag toggles: 0x81 becomes 0x80 and reports OFF. A missing or rejected
    // file is replaced by zeros before the toggle, giving flag 1 and current 0, and the digit is
    // then dropped.
    const MonoCase cases[] = {
        {"missing", {}, false, " MONO", withMonoAndCurrent(zero, 1, 0), "Monochrome mode is ON"},
        {"missing, digit ignored", {}, false, " mono 5", withMonoAndCurrent(zero, 1, 0), "Monochrome mode is ON"},
        {"valid", valid, true, " MONO", withMonoAndCurrent(valid, 1, 1), "Monochrome mode is ON"},
        {"valid, flag set", withMonoAndCurrent(valid, 0x81, 1), true, " MONO", withMonoAndCurrent(valid, 0x80, 1),
         "Monochrome mode is OFF"},
        {"valid, digit", valid, true, " 3 MONO", withMonoAndCurrent(valid, 1, 3), "Monochrome mode is ON"},
        {"91 bytes", std::vector<uint8_t>(91, 0x11), true, " MONO 3", withMonoAndCurrent(zero, 1, 0),
         "Monochrome mode is ON"},
        {"93 bytes", std::vector<uint8_t>(93, 0x01), true, " MONO", withMonoAndCurrent(zero, 1, 0),
         "Monochrome mode is ON"},
        {"out-of-range current setup", withMonoAndCurrent(valid, 0, 10), true, " MONO 2",
         withMonoAndCurrent(zero, 1, 0), "Monochrome mode is ON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimPc pc;
        // An absent file is not the same as an empty one, hence the separate flag.
        if (c.present) pc.putFile("QUIL.SET", c.before);
        EXPECT_EQ(runProgram(pc, c.tail), 0);
        EXPECT_EQ(pc.file("QUIL.SET"), c.after);
        EXPECT_EQ(pc.consoleOutput(),
                  Banner + "Getting setup file...\r\nSaving setup file...\r\n\r\n" + c.line + "\r\n\r\n");
        EXPECT_FALSE(pc.hasFile("QUIL.BIN"));
    }
}

}  // namespace
}  // namespace quil::test
