// The fatal error as one line for standard error.
#include "linux/fatal_error_line.h"

#include <gtest/gtest.h>

namespace quil::host {
namespace {

// Passes the text on one byte at a time, so the watch must recognise a message across calls. Going
// through unsigned char keeps bytes above 127 from turning negative.
void feed(FatalErrorLine& watch, const std::string& text) {
    for (unsigned char character : text) watch.consoleByte(character);
}

TEST(FatalErrorLine, NamesTheFileTheErrorConcerns) {
    // clang-format off
    struct Case {
        // The literals are split after \x07 because a hex escape takes in every hex digit that
        // follows, such as the D of "Disk".
        const char* console;
        const char* line;
    } cases[] = {
        {"Opening cache file...\r\n\r\nCACHE FILE ERROR!!!  \x07" "Disk full\r\n\r\n",
         "quil: QUIL.BIN: cache file error: Disk full"},
        {"Saving setup file...\r\n\r\nOUTPUT FILE ERROR!!!  \x07" "Access denied\r\n\r\n",
         "quil: QUIL.SET: output file error: Access denied"},
        {"Reading input file...\r\n\r\nFILE READ ERROR!!!  \x07" "Read fault\r\n", "quil: prog.hex: file read error: Read fault"},
        {"\r\nERROR!!!  \x07" "Incorrect Intel Hex format\r\n", "quil: prog.hex: Incorrect Intel Hex format"},
        {"Downloading...\r\n\r\nERROR!!!  \x07" "Quillon must be:\r\n\t  - connected to a parallel port\r\n\t  - powered by "
         "the target system\r\n\r\n",
         "quil: Quillon must be: - connected to a parallel port - powered by the target system"},
    };
    // clang-format on
    for (const Case& c : cases) {
        FatalErrorLine watch;
        // The calls are the same for each case, so only the console text decides which file is
        // named. A read error names prog.hex although QUIL.BIN was opened after it.
        watch.opened("QUIL.SET");
        watch.opened("prog.hex");
        watch.opened("QUIL.BIN");
        watch.created("QUIL.SET");
        feed(watch, c.console);
        EXPECT_TRUE(watch.seen());
        EXPECT_EQ(watch.line("quil"), c.line);
    }
}

TEST(FatalErrorLine, NothingWithoutAnError) {
    FatalErrorLine watch;
    // The words alone do not count: without the bell after "ERROR!!!" this is ordinary output.
    feed(watch, "Getting setup file...\r\nERROR!!! without the bell\r\n===== Done - 000001h bytes\r\n");
    EXPECT_FALSE(watch.seen());
    EXPECT_EQ(watch.line("quil"), "");
}

}  // namespace
}  // namespace quil::host

namespace quil::host {
namespace {

// The bell and the message arrive by different ways here, and the bell alone is not yet an error.
// No file was reported as opened, so QUIL.BIN follows from the kind of error.
TEST(FatalErrorLine, AnErrorDrawnOnTheFullScreenIsFoundThere) {
    std::string window(80 * 25, ' ');
    window.replace(80 * 20, 80, "\r\nCACHE FILE ERROR!!!  Disk full\r\n");
    FatalErrorLine watch;
    feed(watch, "Opening cache file...\r\n\x07");  // the bell alone reaches standard output
    EXPECT_FALSE(watch.seen());
    watch.screenText(window);
    EXPECT_EQ(watch.line("quil"), "quil: QUIL.BIN: cache file error: Disk full");
    FatalErrorLine none;
    none.screenText(std::string(80 * 25, ' '));
    EXPECT_FALSE(none.seen());
}

}  // namespace
}  // namespace quil::host
