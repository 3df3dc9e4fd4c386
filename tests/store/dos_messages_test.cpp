// The DOS error messages and the report that prints them.
#include "store/dos_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "support/store_harness.h"

namespace quil::test {
namespace {

std::string plainText(ConsoleText text) {
    std::string plain;
    for (; *text != '~'; ++text) plain += *text;
    return plain;
}

TEST(DosMessages, EveryCodeReadsByItsLowByteAndUnlistedOnesAsCodeZero) {
    for (const DosErrorCase& error : dosErrorCases()) {
        SCOPED_TRACE(error.code);
        EXPECT_EQ(plainText(dosErrorMessage(error.code)), error.message + "`");
    }
}

TEST(DosMessages, ReportPrintsTheErrorPrinterAndEndsTheRunWithStatusOne) {
    for (const DosErrorCase& error : dosErrorCases()) {
        SCOPED_TRACE(error.code);
        sim::SimPc pc;
        auto program = makeProgram(pc);
        EXPECT_EQ(catchExit([&] { program->files.reportFileError(error.code); }), std::optional<int>(1));
        EXPECT_EQ(pc.consoleOutput(), "ERROR!!!  \x07" + error.message + "\r\n\r\n");
    }
}

TEST(DosMessages, FailWithPutsTheNewLineAndPrefixFirst) {
    sim::SimPc pc;
    auto program = makeProgram(pc);
    EXPECT_EQ(catchExit([&] { program->files.failWith(PrefixCacheFile, DosErrorAccessDenied); }),
              std::optional<int>(1));
    EXPECT_EQ(pc.consoleOutput(), fileErrorReport("CACHE FILE ", "Access denied"));
}

}  // namespace
}  // namespace quil::test
