// build/quil's full screen when the run is interrupted, inside tmux: signals
// in the editor keep the edits, a terminal that goes away ends the run at
// once, and a stop (SIGTSTP) gives the terminal back until the run goes on.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <fstream>

#include "quil_in_tmux.h"

namespace quil::test {
namespace {

pid_t quilPid(const TmuxSession& session) {
    const std::string text = fileText(session, "quil.pid");
    return text.empty() ? -1 : pid_t(std::stol(text));
}

// Gone: no such process, or a zombie waiting for a parent.
bool processGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const size_t close = line.rfind(')');
    return close == std::string::npos || line.compare(close + 2, 1, "Z") == 0;
}

long long nowMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// An interactive bash with job control (prompt "PROMPT$ ") runs `before`
// and then build/quil EDIT as its job, which writes its pid to quil.pid.
// True once the editor is on the screen.
bool startEditorAsJob(TmuxSession& session, const std::string& before) {
    if (!session.start("cd " + shellQuote(session.directory()) + " && PS1='PROMPT$ ' exec bash --norc --noprofile -i"))
        return false;
    if (!session.waitForText("PROMPT$")) return false;
    session.sendText(before + "sh -c 'echo $$ > quil.pid; exec \"$0\" EDIT' " + shellQuote(Quil));
    session.sendKeys({"Enter"});
    return session.waitForText("Quillon v1.9 Editor");
}

// Hex Entry typed but not ended, then the run interrupted: the bytes reach
// QUIL.BIN as with Esc, the terminal comes back, the status tells the signal.
TEST(QuilSignalsInTerminal, SignalsInTheEditorKeepTheEditsAndEndWith128PlusTheSignal) {
    struct Case {
        const char* name;
        int signal;
    } cases[] = {{"SIGHUP", SIGHUP}, {"SIGTERM", SIGTERM}, {"SIGINT as Ctrl+C", SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TmuxSession session(100, 30);
        putHexSetup(session);
        ASSERT_TRUE(startQuil(session, "EDIT", "Quillon v1.9 Editor"));
        session.sendText("h");
        session.sendText("a5c3");
        ASSERT_TRUE(session.waitForText("000000-  A5 C3 FF")) << session.capture();
        if (c.signal == SIGINT) {
            session.sendKeys({"C-c"});
        } else {
            ASSERT_EQ(::kill(quilPid(session), c.signal), 0);
        }
        expectTerminalGivenBack(session);
        EXPECT_EQ(fileText(session, "status"), "status=" + std::to_string(128 + c.signal));
        const auto image = readBytes(session.directory() + "/QUIL.BIN");
        ASSERT_EQ(image.size(), 8192u);
        EXPECT_EQ(image[0], 0xA5);
        EXPECT_EQ(image[1], 0xC3);
        EXPECT_EQ(image[2], 0xFF);
    }
}

// Under nohup SIGHUP is ignored; when the terminal closes, the end of its
// input is the hangup: the run ends within a second, edits kept, instead of
// spinning.
TEST(QuilSignalsInTerminal, UnderNohupAClosedTerminalEndsTheRunWithinASecond) {
    TmuxSession session(100, 30);
    putHexSetup(session);
    ASSERT_TRUE(startQuil(session, "EDIT", "Quillon v1.9 Editor", "nohup"));
    session.sendText("h");
    session.sendText("5a");
    ASSERT_TRUE(session.waitForText("000000-  5A FF")) << session.capture();
    const pid_t pid = quilPid(session);
    ASSERT_GT(pid, 0);
    session.kill();  // the terminal goes away
    const long long closed = nowMilliseconds();
    while (!processGone(pid) && nowMilliseconds() - closed < 5000) usleep(10000);
    const long long took = nowMilliseconds() - closed;
    EXPECT_TRUE(processGone(pid));
    EXPECT_LT(took, 1000);
    const auto image = readBytes(session.directory() + "/QUIL.BIN");
    ASSERT_EQ(image.size(), 8192u);
    EXPECT_EQ(image[0], 0x5A);
    if (!processGone(pid)) ::kill(pid, SIGKILL);
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

// A stop hands the terminal back (its own screen, the cursor shown, the
// shell's prompt) until the job is brought back with fg; then the full
// screen is drawn again whole and keys act. Run from an interactive shell
// with job control, as a user would.
TEST(QuilSignalsInTerminal, StopGivesTheShellItsScreenAndFgRedraws) {
    TmuxSession session(100, 30);
    putHexSetup(session);
    ASSERT_TRUE(startEditorAsJob(session, "stty -g > before; ")) << session.capture();
    const pid_t pid = quilPid(session);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(session.waitForText("Stopped")) << session.capture();
    EXPECT_EQ(session.display("#{alternate_on}"), "0");
    EXPECT_EQ(session.display("#{cursor_flag}"), "1");
    EXPECT_EQ(session.capture().find("Quillon v1.9 Editor"), std::string::npos);
    session.sendText("stty -g > stopped");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitUntil([&](const std::string&) { return !fileText(session, "stopped").empty(); }));
    EXPECT_EQ(fileText(session, "stopped"), fileText(session, "before")) << "modes given back while stopped";

    session.sendText("fg");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForText("Quillon v1.9 Editor")) << session.capture();
    EXPECT_EQ(session.display("#{alternate_on}"), "1");
    EXPECT_NE(session.capture().find("000000-  FF FF"), std::string::npos) << session.capture();
    session.sendText("h");
    session.sendText("77");
    ASSERT_TRUE(session.waitForText("000000-  77 FF")) << session.capture();
    session.sendKeys({"Enter", "Escape"});
    ASSERT_TRUE(session.waitUntil([&](const std::string&) { return session.display("#{alternate_on}") == "0"; }));
    session.sendText("echo status=$? > status");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitUntil([&](const std::string&) { return !fileText(session, "status").empty(); }));
    EXPECT_EQ(fileText(session, "status"), "status=0");
    EXPECT_EQ(readBytes(session.directory() + "/QUIL.BIN").at(0), 0x77);
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

// A signal while the editor downloads ends the run at once, as it always
// did, instead of waiting for the download to finish. quil-sim's VCD trace
// makes a 512 KB download take a couple of seconds.
TEST(QuilSignalsInTerminal, ASignalDuringADownloadInTheEditorEndsTheRunAtOnce) {
    TmuxSession session(100, 30);
    std::ofstream(session.directory() + "/QUIL.SET", std::ios::binary)
        << std::string("\x00\x05\x03", 3) << std::string(89, '\0');  // 27040 4x1: 512 KB
    const std::string quilSim = std::string(QUIL_BINARY_DIR) + "/quil-sim";
    ASSERT_TRUE(session.start("cd " + shellQuote(session.directory()) + " && sh -c 'echo $$ > quil.pid; exec \"$0\" " +
                              "--vcd /dev/null EDIT' " + shellQuote(quilSim) +
                              "; echo status=$? > status; exec sleep 600"));
    ASSERT_TRUE(session.waitForText("Quillon v1.9 Editor"));
    session.sendText("d");
    usleep(300000);
    ASSERT_EQ(::kill(quilPid(session), SIGTERM), 0);
    const long long sent = nowMilliseconds();
    ASSERT_TRUE(session.waitUntil([&](const std::string&) { return !fileText(session, "status").empty(); }));
    EXPECT_LT(nowMilliseconds() - sent, 1000);
    EXPECT_EQ(fileText(session, "status"), "status=143");
    EXPECT_EQ(session.display("#{alternate_on}"), "0");
    EXPECT_EQ(session.display("#{cursor_flag}"), "1");
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

// SIGSTOP cannot be caught, so the full screen stays while the shell writes
// over it; when the job goes on, the screen is drawn whole again.
TEST(QuilSignalsInTerminal, AfterAnUncaughtStopTheContinuedRunRedrawsItsScreen) {
    TmuxSession session(100, 30);
    putHexSetup(session);
    ASSERT_TRUE(startEditorAsJob(session, "")) << session.capture();
    ASSERT_EQ(::kill(quilPid(session), SIGSTOP), 0);
    ASSERT_TRUE(session.waitForText("Stopped")) << session.capture();
    session.sendText("fg");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitUntil([](const std::string& screen) {
        return screen.find("Stopped") == std::string::npos && screen.find("PROMPT$") == std::string::npos &&
               screen.find("Quillon v1.9 Editor") != std::string::npos;
    })) << session.capture();
    session.sendText("h");
    session.sendText("66");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForText("000000-  66 FF")) << session.capture();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitUntil([&](const std::string&) { return session.display("#{alternate_on}") == "0"; }));
    EXPECT_EQ(readBytes(session.directory() + "/QUIL.BIN").at(0), 0x66);
}

}  // namespace
}  // namespace quil::test
