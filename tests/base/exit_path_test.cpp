// The one end of every run: the close steps in reverse order, CR LF, the
// status; and the report of a fatal error before it.
#include "base/exit_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_fixture.h"
#include "support/store_harness.h"

namespace quil::test {
namespace {

// Leaves a dirty page and a buffered byte behind, then checks that the exit closes both handles
// and lets neither byte reach its file, whatever the status.
TEST(ExitPath, ClosesEverythingWithoutWritingAndEndsWithTheStatus) {
    for (uint8_t status : {ExitSuccess, ExitFailure}) {
        SCOPED_TRACE(int(status));
        sim::SimPc pc;
        auto program = makeProgram(pc);
        // One 2764 in a 1x1 set makes an image of 0x2000 = 8192 bytes: a single page, filled by a
        // single whole-buffer write.
        program.setups().liveSetup = makeSetup(Rom2764, Split1x1, FileIntel, 0, CacheNew00);
        program.geometry().computeGeometry();
        ASSERT_EQ(catchExit([&] {
                      program.cache().createCacheFile();
                      // Loads page 0 and marks its slot dirty; 0x77 stays in the slot until a
                      // write back.
                      program.pages().writeImageByte(5, 0x77);
                      program.files().createFile("OUT.BIN");
                      // One byte does not fill the 8192-byte buffer, so it waits there without a
                      // DOS write.
                      program.files().writeFileByte(0x66);
                  }),
                  std::nullopt);
        pc.clearConsole();
        EXPECT_EQ(catchExit([&] { program.exit().exitProgram(status); }), std::optional<int>(status));
        EXPECT_EQ(pc.consoleOutput(), "\r\n");
        EXPECT_EQ(pc.openHandles(), 0u);
        // Created but empty, because closeFile drops the waiting 0x66.
        EXPECT_EQ(pc.file("OUT.BIN"), std::vector<uint8_t>{});
        // Offset 5 still holds the fill byte: abandonCacheFile empties the slots without flushing
        // them.
        EXPECT_EQ(pc.file("QUIL.BIN"), std::vector<uint8_t>(8192, 0x00));
        EXPECT_FALSE(program.files().fileOpen());
        EXPECT_FALSE(program.cache().cacheOpen());
    }
}

TEST(ExitPath, NothingOpenIsFine) {
    sim::SimPc pc;
    auto program = makeProgram(pc);
    EXPECT_EQ(catchExit([&] { program.exit().exitProgram(ExitSuccess); }), std::optional<int>(0));
    EXPECT_EQ(pc.consoleOutput(), "\r\n");
    // Both close steps return early when their open flag is false, so DOS is never asked to close
    // handle 0.
    EXPECT_EQ(pc.dosCounts().close, 0u);
}

// Records the order in which the end of the run takes its steps.
struct RecordingStep final : CloseStep {
    // The steps of a test share one log by reference, so its letters show the order across them.
    RecordingStep(std::string& log, char name) : log(log), name(name) {}
    void closeAtExit() override { log += name; }
    std::string& log;
    char name;
};

class ExitPathReport : public ConsoleTest {
protected:
    ExitPath exit{pc, console};
};

TEST_F(ExitPathReport, StepsRunLastRegisteredFirstBeforeTheNewLine) {
    std::string log;
    RecordingStep first(log, 'a'), second(log, 'b'), third(log, 'c');
    exit.addCloseStep(first);
    exit.addCloseStep(second);
    exit.addCloseStep(third);
    EXPECT_EQ(catchExit([&] { exit.exitProgram(ExitSuccess); }), std::optional<int>(0));
    EXPECT_EQ(log, "cba");
    EXPECT_EQ(pc.consoleOutput(), "\r\n");
}

TEST_F(ExitPathReport, ErrorWithoutPrefix) {
    // The backtick comes out as CR LF and the tilde ends the text unprinted; the last CR LF is the
    // one exitProgram prints.
    EXPECT_EQ(catchExit([&] { exit.failWith(NoPrefix, "Incorrect Motorola S format`~"); }), std::optional<int>(1));
    EXPECT_EQ(pc.consoleOutput(), "\r\nERROR!!!  \x07Incorrect Motorola S format\r\n\r\n");
}

TEST_F(ExitPathReport, ErrorWithPrefix) {
    EXPECT_EQ(catchExit([&] { exit.failWith("FILE READ ~", "File not found`~"); }), std::optional<int>(1));
    // The literal is split after \x07 because the F of "File" is a hex digit and would be taken
    // into the escape.
    EXPECT_EQ(pc.consoleOutput(),
              "\r\nFILE READ ERROR!!!  \x07"
              "File not found\r\n\r\n");
}

TEST_F(ExitPathReport, ErrorOnTheFullScreenIsDrawnAndBeepsThroughDos) {
    console.openScreen();
    console.setCursor(0, 5);
    console.setColour(0x70);
    EXPECT_EQ(catchExit([&] { exit.failWith(NoPrefix, "Disk full`~"); }), std::optional<int>(1));
    EXPECT_EQ(pc.consoleOutput(), "\x07");
    // On the full screen CR and LF are drawn as characters, each in its own cell: 2 + 19 + 4 = 25.
    EXPECT_EQ(windowChars(0, 5, 25),
              "\x0D\x0A"
              "ERROR!!!  Disk full\x0D\x0A\x0D\x0A");
    EXPECT_EQ(windowAttributes(0, 5, 1), "\x70");
    EXPECT_TRUE(console.directVideo());
}

}  // namespace
}  // namespace quil::test
