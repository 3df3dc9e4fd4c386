// build/quil on terminals of the common sizes, inside tmux: 80 x 24 shows
// the whole window but its last frame row; a terminal too small shows a
// message and takes no keys until it grows back.
#include "quil_in_tmux.h"

namespace quil::test {
namespace {

TEST(QuilTerminalSize, TheMenuAt80x24IsReadableAndTakesKeys) {
    TmuxSession session(80, 24);
    ASSERT_TRUE(startQuil(session));
    const auto lines = session.captureLines();
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_NE(lines[1].find("ROM: 27040"), std::string::npos) << lines[1];
    EXPECT_NE(lines[21].find("Save & Exit"), std::string::npos) << lines[21];
    EXPECT_NE(lines[23].find("Quillon v1.9 Setup"), std::string::npos) << lines[23];
    EXPECT_EQ(session.capture().find("QUIL needs"), std::string::npos);
    session.sendText("rs");
    ASSERT_TRUE(session.waitForText("D8-D15"));
    session.sendKeys({"Enter"});
    expectTerminalGivenBack(session);
    const auto setup = readBytes(session.directory() + "/QUIL.SET");
    ASSERT_EQ(setup.size(), 92u);
    EXPECT_EQ(setup[0], 1);  // 27020
    EXPECT_EQ(setup[1], 1);  // 1x2
}

TEST(QuilTerminalSize, TheEditorAt80x24ShowsItsDumpAndLegend) {
    TmuxSession session(80, 24);
    putHexSetup(session);
    ASSERT_TRUE(startQuil(session, "EDIT", "Quillon v1.9 Editor"));
    const std::string screen = session.capture();
    for (const char* text : {"000000-  FF FF", "0000F0-  FF FF", "Hex Entry", "ESC Exit", "Offset: 000000"})
        EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
    session.sendKeys({"Escape"});
    expectTerminalGivenBack(session);
    EXPECT_EQ(fileText(session, "status"), "status=0");
}

TEST(QuilTerminalSize, KeysTypedWhileTheTerminalIsTooSmallChangeNothing) {
    TmuxSession session(60, 20);
    putHexSetup(session);
    const std::vector<uint8_t> before = readBytes(session.directory() + "/QUIL.SET");
    ASSERT_TRUE(startQuil(session, "", "this one is 60 x 20"));
    EXPECT_NE(session.capture().find("QUIL needs a terminal of at least 80 x 24;"), std::string::npos);
    session.sendText("r");        // the next ROM type ...
    session.sendKeys({"Enter"});  // ... and Save & Exit: neither may act unseen
    session.sendText("r");
    ASSERT_TRUE(session.waitForText("this one is 60 x 20"));
    session.resize(80, 25);
    ASSERT_TRUE(session.waitForText("Quillon v1.9 Setup")) << session.capture();
    EXPECT_EQ(readBytes(session.directory() + "/QUIL.SET"), before);
    EXPECT_EQ(session.display("#{alternate_on}"), "1") << "the menu is still open";
    // Input goes on once the window is seen again.
    session.sendKeys({"Escape"});
    expectTerminalGivenBack(session);
    EXPECT_EQ(fileText(session, "status"), "status=0");
    EXPECT_EQ(readBytes(session.directory() + "/QUIL.SET"), before);
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

// In a locale without UTF-8 the character column shows "." for every byte
// without a plain ASCII form, where look-alike letters would pass for data;
// the frames keep their line stand-ins.
TEST(QuilTerminalLocale, WithoutUtf8BytesWithoutAnAsciiFormShowAsDots) {
    TmuxSession session(100, 30);
    putHexSetup(session);
    std::string image(8192, '\xFF');
    image.replace(0, 6,
                  "\x01\x13"
                  "A"
                  "\x82\xE3"
                  "z");
    std::ofstream(session.directory() + "/QUIL.BIN", std::ios::binary) << image;
    ASSERT_TRUE(startQuil(session, "EDIT", "Quillon v1.9 Editor", "LC_ALL=C"));
    const std::string screen = session.capture();
    EXPECT_NE(screen.find("000000-  01 13 41 82 E3 7A FF"), std::string::npos) << screen;
    EXPECT_NE(screen.find("..A..z.........."), std::string::npos) << screen;
    EXPECT_NE(screen.find("######"), std::string::npos) << "the frame" << screen;
    session.sendKeys({"Escape"});
    expectTerminalGivenBack(session);
}

}  // namespace
}  // namespace quil::test
