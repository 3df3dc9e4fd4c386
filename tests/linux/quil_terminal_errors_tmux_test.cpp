// A fatal error raised on build/quil's full screen, inside tmux: the error
// is drawn into the screen, and with standard output in a pipe it is also one
// line on standard error.
#include "quil_in_tmux.h"

namespace quil::test {
namespace {

// Under a file-size limit of one byte, the editor's fifth page evicts an
// edited one, whose write-back fails.
TEST(QuilErrorsInTerminal, AnErrorOnTheFullScreenIsAlsoALineOnStandardError) {
    TmuxSession session(100, 30);
    const std::string dir = session.directory();
    std::ofstream(dir + "/QUIL.SET", std::ios::binary) << std::string("\x00\x00\x03", 3) << std::string(89, '\0');
    std::ofstream(dir + "/QUIL.BIN", std::ios::binary) << std::string(524288, '\xFF');
    ASSERT_TRUE(session.start("cd " + shellQuote(dir) + " && (prlimit --fsize=1 " + shellQuote(Quil) +
                              " EDIT; echo status=$? > status) 2>&1 | cat > output; exec sleep 600"));
    ASSERT_TRUE(session.waitForText("Quillon v1.9 Editor"));
    for (const char* address : {"010000", "020000", "030000", "040000", "050000"}) {
        session.sendText("h");
        session.sendText("12");
        session.sendKeys({"Enter"});
        session.sendText("o");
        session.sendText(address);
        session.sendKeys({"Enter"});
        if (!fileText(session, "status").empty()) break;
        session.waitForText(std::string(address) + "-");
    }
    ASSERT_TRUE(session.waitUntil([&](const std::string&) { return !fileText(session, "status").empty(); }));
    EXPECT_EQ(fileText(session, "status"), "status=1");
    const std::string output = fileText(session, "output");
    EXPECT_NE(output.find("\x07quil: QUIL.BIN: cache file error: "), std::string::npos) << output;
}

}  // namespace
}  // namespace quil::test
