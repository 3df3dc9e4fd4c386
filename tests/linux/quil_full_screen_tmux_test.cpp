// build/quil's setup menu and editor in a real terminal: the program runs inside tmux
// in a scratch directory, keys go in with send-keys, the screen comes back
// with capture-pane; afterwards the files and the terminal are checked.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "quil_in_tmux.h"

namespace quil::test {
namespace {

TEST(QuilMenuInTerminal, NewUserChoosesAndSavesASetup) {
    TmuxSession session(100, 30);
    ASSERT_TRUE(startQuil(session));
    const std::string screen = session.capture();
    for (const char* label :
         {"ROM:", "Set x Split:", "File Type:", "Offset:", "Cache File:", "Parallel Port:", "Delays for fast PC's:",
          "Setup:", "Save & Exit", "ESC Exit", "SELECT", "parallel", "port", "32pin", "000000-", "07FFFF", "D0-D7",
          "27040 27020 27010 27512 27256 27128 2764"}) {
        EXPECT_NE(screen.find(label), std::string::npos) << label << "\n" << screen;
    }
    // The window is centred: 100 x 30 puts it at column 10 and row 2.
    auto lines = session.captureLines();
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(columnOf(lines[3], "ROM:"), 10u + 13u) << lines[3];
    // The chosen ROM is highlighted (bright white on the VGA cyan), the next one not.
    const std::string escaped = session.captureWithEscapes();
    EXPECT_NE(attributesBefore(escaped, "27040").find("48;5;37"), std::string::npos)
        << attributesBefore(escaped, "27040");
    EXPECT_EQ(attributesBefore(escaped, "27020 ").find("48;5;37"), std::string::npos);

    // 27020 as a 16-bit pair: the diagram shows the second chip's lanes.
    session.sendText("rs");
    ASSERT_TRUE(session.waitForText("D8-D15"));
    EXPECT_NE(session.capture().find("03FFFF"), std::string::npos);
    session.sendKeys({"Enter"});
    expectTerminalGivenBack(session);
    EXPECT_EQ(fileText(session, "status"), "status=0");
    auto setup = readBytes(session.directory() + "/QUIL.SET");
    ASSERT_EQ(setup.size(), 92u);
    EXPECT_EQ(setup[0], 1);  // 27020
    EXPECT_EQ(setup[1], 1);  // 1x2
    EXPECT_EQ(session.capture().find("Quillon v1.9 Setup"), std::string::npos);
}

TEST(QuilMenuInTerminal, OffsetEntryAndSwitchingSetups) {
    TmuxSession session(100, 30);
    ASSERT_TRUE(startQuil(session));
    session.sendText("o123");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForText("000123-"));  // the chip's first address follows the Offset
    session.sendKeys({"C-Right"});                // copy forward: setup 1 shows the same settings
    session.sendKeys({"Right"});                  // stores them as setup 1, shows setup 2
    ASSERT_TRUE(session.waitForText("000000-"));
    session.sendKeys({"Enter"});
    expectTerminalGivenBack(session);
    auto setup = readBytes(session.directory() + "/QUIL.SET");
    ASSERT_EQ(setup.size(), 92u);
    const std::vector<uint8_t> offset123 = {0x23, 0x01, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(setup.begin() + 3, setup.begin() + 6), offset123);    // setup 0
    EXPECT_EQ(std::vector<uint8_t>(setup.begin() + 12, setup.begin() + 15), offset123);  // setup 1
    EXPECT_EQ(setup[91], 2);                                                             // current setup
}

struct Ending {
    const char* name;
    int signal;  // 0: the Esc key
    const char* status;
};

TEST(QuilMenuInTerminal, TerminalIsGivenBackHoweverTheMenuEnds) {
    const Ending endings[] = {
        {"Esc", 0, "status=0"},
        {"SIGINT", SIGINT, "status=130"},
        {"SIGTERM", SIGTERM, "status=143"},
        {"SIGHUP", SIGHUP, "status=129"},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        TmuxSession session(90, 28);
        ASSERT_TRUE(startQuil(session));
        if (ending.signal == 0) {
            session.sendKeys({"Escape"});
        } else if (ending.signal == SIGINT) {
            session.sendKeys({"C-c"});
        } else {
            ASSERT_FALSE(fileText(session, "quil.pid").empty());
            ASSERT_EQ(::kill(std::stoi(fileText(session, "quil.pid")), ending.signal), 0);
        }
        expectTerminalGivenBack(session);
        EXPECT_EQ(fileText(session, "status"), ending.status);
        // Nothing was saved: the menu was never accepted.
        EXPECT_TRUE(readBytes(session.directory() + "/QUIL.SET").empty());
    }
}

TEST(QuilEditorInTerminal, HexAndTextEntryReachQuilBin) {
    TmuxSession session(100, 30);
    std::ofstream(session.directory() + "/QUIL.SET", std::ios::binary)
        << std::string("\x06\x00\x02", 3) << std::string(89, '\0');  // 2764 1x1, Hex file
    ASSERT_TRUE(startQuil(session, "EDIT", "Quillon v1.9 Editor"));
    EXPECT_NE(session.capture().find("000000-  FF FF FF"), std::string::npos) << session.capture();
    session.sendText("h");
    session.sendText("a5");
    session.sendKeys({"Enter"});
    session.sendText("t");
    session.sendText("Hi");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForText("000000-  A5 48 69 FF")) << session.capture();
    session.sendKeys({"Escape"});
    expectTerminalGivenBack(session);
    EXPECT_EQ(fileText(session, "status"), "status=0");
    auto image = readBytes(session.directory() + "/QUIL.BIN");
    ASSERT_EQ(image.size(), 8192u);
    EXPECT_EQ(image[0], 0xA5);
    EXPECT_EQ(image[1], 'H');
    EXPECT_EQ(image[2], 'i');
    EXPECT_EQ(image[3], 0xFF);
}

}  // namespace
}  // namespace quil::test
