// The DOS error messages and the report that prints them.
#include "store/dos_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "support/store_harness.h"

namespace quil::test {
namespace {

// Looks up the message of each listed DOS error code, then checks the console report and exit
// status that failOnDosError makes of it. plainText copies a console text up to its closing '~'
// and would run past the end of a text without one.
std::string plainText(ConsoleText text) {
    std::string plain;
    for (; *text != '~'; ++text) plain += *text;
    return plain;
}

TEST(DosMessages, EveryCodeReadsByItsLowByteAndUnlistedOnesAsCodeZero) {
    for (const DosErrorCase& error : dosErrorCases()) {
        SCOPED_TRACE(error.code);
        // The '`' belongs to the stored message, so it is compared as well.
        EXPECT_EQ(plainText(dosErrorMessage(error.code)), error.message + "`");
    }
}

TEST(DosMessages, ReportPutsNewLineAndPrefixFirstAndEndsTheRunWithStatusOne) {
    for (const DosErrorCase& error : dosErrorCases()) {
        SCOPED_TRACE(error.code);
        sim::SimPc pc;
        auto program = makeProgram(pc);
        EXPECT_EQ(catchExit([&] { failOnDosError(program.exit(), PrefixCacheFile, error.code); }),
                  std::optional<int>(1));
        EXPECT_EQ(pc.consoleOutput(), fileErrorReport("CACHE FILE ", error.message));
    }
}

}  // namespace
}  // namespace quil::test
