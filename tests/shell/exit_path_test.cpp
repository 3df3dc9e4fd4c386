// The one end of every run: the open file closed without its buffer, the
// cache file abandoned without its dirty pages, CR LF, the status.
#include "shell/exit_path.h"

#include <gtest/gtest.h>

#include "support/store_harness.h"

namespace quil::test {
namespace {

TEST(ExitPath, ClosesEverythingWithoutWritingAndEndsWithTheStatus) {
    for (uint8_t status : {ExitSuccess, ExitFailure}) {
        SCOPED_TRACE(int(status));
        sim::SimPc pc;
        auto program = makeProgram(pc);
        program->setups.liveSetup = makeSetup(Rom2764, Split1x1, FileIntel, 0, CacheNew00);
        program->geometry.computeGeometry();
        ASSERT_EQ(catchExit([&] {
                      program->cache.createCacheFile();
                      program->pages.writeImageByte(5, 0x77);
                      program->files.createFile("OUT.BIN");
                      program->files.writeFileByte(0x66);
                  }),
                  std::nullopt);
        pc.clearConsole();
        EXPECT_EQ(catchExit([&] { program->exit.exitProgram(status); }), std::optional<int>(status));
        EXPECT_EQ(pc.consoleOutput(), "\r\n");
        EXPECT_EQ(pc.openHandles(), 0u);
        EXPECT_EQ(pc.file("OUT.BIN"), std::vector<uint8_t>{});
        EXPECT_EQ(pc.file("QUIL.BIN"), std::vector<uint8_t>(8192, 0x00));
        EXPECT_FALSE(program->files.fileOpen());
        EXPECT_FALSE(program->cache.cacheOpen());
    }
}

TEST(ExitPath, NothingOpenIsFine) {
    sim::SimPc pc;
    auto program = makeProgram(pc);
    EXPECT_EQ(catchExit([&] { program->exit.exitProgram(ExitSuccess); }), std::optional<int>(0));
    EXPECT_EQ(pc.consoleOutput(), "\r\n");
    EXPECT_EQ(pc.dosCounts().close, 0u);
}

}  // namespace
}  // namespace quil::test
