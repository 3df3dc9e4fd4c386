// Keys as terminals really send them, in build/quil's editor inside tmux:
// an arrow key that comes apart over a slow link, and Alt + a key.
#include <time.h>
#include <unistd.h>

#include "quil_in_tmux.h"

namespace quil::test {
namespace {

long long nowMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Raw bytes into the terminal, `gapMilliseconds` apart. Returns the longest
// time two neighbouring bytes can have been apart (each send-keys is a
// process of its own, which a busy machine may start late).
long long sendBytesApart(const TmuxSession& session, const std::vector<std::string>& hexBytes, int gapMilliseconds) {
    long long longest = 0, previousStart = 0;
    for (size_t i = 0; i < hexBytes.size(); ++i) {
        if (i > 0) usleep(useconds_t(gapMilliseconds) * 1000);
        const long long start = nowMilliseconds();
        session.tmux({"send-keys", "-t", "main", "-H", hexBytes[i]});
        if (i > 0 && nowMilliseconds() - previousStart > longest) longest = nowMilliseconds() - previousStart;
        previousStart = start;
    }
    return longest;
}

TEST(QuilKeysInTerminal, AnArrowKeyWhoseBytesCome60MillisecondsApartMovesTheCursor) {
    // A try counts only when the bytes were surely closer than the default
    // wait; on a machine too busy for that the try is made again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        TmuxSession session(100, 30);
        putHexSetup(session);
        ASSERT_TRUE(startQuil(session, "EDIT", "Quillon v1.9 Editor"));
        if (sendBytesApart(session, {"1b", "5b", "42"}, 60) >= 95) continue;  // ESC [ B: Down
        session.sendText("h");
        session.sendText("a5");
        session.sendKeys({"Enter"});
        ASSERT_TRUE(session.waitForText("000010-  A5 FF")) << session.capture();
        EXPECT_NE(session.capture().find("000000-  FF FF"), std::string::npos);
        session.sendKeys({"Escape"});
        expectTerminalGivenBack(session);
        EXPECT_EQ(fileText(session, "status"), "status=0");
        const auto image = readBytes(session.directory() + "/QUIL.BIN");
        ASSERT_EQ(image.size(), 8192u);
        EXPECT_EQ(image[0x10], 0xA5);
        EXPECT_EQ(image[0], 0xFF);
        return;
    }
    GTEST_SKIP() << "the machine was too busy to send bytes 60 ms apart";
}

TEST(QuilKeysInTerminal, AltWithAKeyNeitherLeavesTheEditorNorRunsTheKeysCommand) {
    TmuxSession session(100, 30);
    putHexSetup(session);
    ASSERT_TRUE(startQuil(session, "EDIT", "Quillon v1.9 Editor", "ESCDELAY=300"));
    session.tmux({"send-keys", "-t", "main", "M-x"});  // Alt+X in the browse state
    session.tmux({"send-keys", "-t", "main", "M-d"});  // Alt+D: no download
    session.sendText("h");
    session.sendText("5a");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForText("000000-  5A FF")) << session.capture();
    session.sendKeys({"Escape"});
    expectTerminalGivenBack(session);
    EXPECT_EQ(fileText(session, "status"), "status=0");
    EXPECT_EQ(readBytes(session.directory() + "/QUIL.BIN").at(0), 0x5A);
}

}  // namespace
}  // namespace quil::test
