// The terminal on a pseudo-terminal of its own: what it sends when the full
// screen opens, draws and closes, the keys it reads, and that the terminal's
// modes come back as they were. Each case runs in a child process whose
// controlling terminal is the pseudo-terminal, so /dev/tty is that.
#include "linux/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace quil::host {
namespace {

// The child's side: its report goes into a pipe, one line per fact.
class Report {
public:
    explicit Report(int fd) : fd_(fd) {}
    // Each line goes straight to the descriptor in one write, with no stdio buffer between, so it
    // reaches the parent even though the child ends through _exit, which flushes nothing.
    void line(const std::string& text) const {
        const std::string withNewLine = text + "\n";
        (void)!write(fd_, withNewLine.data(), withNewLine.size());
    }

private:
    // Borrowed, not closed here: the pipe's write end closes when the child process ends, and that
    // gives the parent its end of file.
    int fd_;
};

// Compares field by field, since a memcmp of the whole struct would also take in padding. The line
// discipline and the speeds are left out of the comparison.
bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag &&
           memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

struct PtyRun {
    std::string screenOutput;  // everything the child sent to the terminal
    std::string report;        // the child's report lines
    // The raw value from waitpid, to be taken apart with WIFEXITED and its relatives; it is not
    // the exit code itself.
    int status = 0;
};

// Runs `scenario(report, syncIn)` in a child on a new pseudo-terminal of
// 80 x 25. Whenever the child reports a line "WAITING", the parent types
// the next entry of `typed` on the terminal.
PtyRun runOnPty(void (*scenario)(const Report&), const std::vector<std::string>& typed, uint16_t columns = 80,
                uint16_t rows = 25) {
    PtyRun run;
    int master = -1, slave = -1;
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    int reportPipe[2];
    EXPECT_EQ(pipe(reportPipe), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(master);
        close(reportPipe[0]);
        // TIOCSCTTY works only for a session leader without a controlling terminal, so setsid has
        // to come first. Afterwards /dev/tty leads to the pseudo-terminal even with this slave
        // descriptor closed.
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        close(slave);
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        scenario(Report(reportPipe[1]));
        // _exit keeps the child from returning into the test runner, and from running the exit
        // handlers and flushing the stdio buffers it copied from the parent.
        _exit(0);
    }
    close(slave);
    // The parent must give up its own copy of the write end, or the pipe would stay open after the
    // child's death and the read below would not return 0, which is what ends the loop.
    close(reportPipe[1]);
    size_t typedNext = 0;
    size_t waitingSeen = 0;
    bool reportOpen = true;
    // Serves both descriptors together: were the terminal's output left unread, the child could
    // block on a full buffer before it reports. The idle count is not reset by activity, so quiet
    // periods add up over the run.
    for (int idle = 0; reportOpen && idle < 100;) {
        pollfd fds[2] = {{master, POLLIN, 0}, {reportPipe[0], POLLIN, 0}};
        if (poll(fds, 2, 100) <= 0) {
            ++idle;  // at most 10 s without any sign of the child
            continue;
        }
        char buffer[4096];
        if (fds[0].revents & POLLIN) {
            const ssize_t count = read(master, buffer, sizeof buffer);
            if (count > 0) run.screenOutput.append(buffer, size_t(count));
        }
        // A pipe whose writer is gone can signal POLLHUP without POLLIN, so both lead to a read.
        // Data still in the pipe comes out first, then 0 marks the end.
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            const ssize_t count = read(reportPipe[0], buffer, sizeof buffer);
            if (count <= 0) reportOpen = false;
            if (count > 0) run.report.append(buffer, size_t(count));
        }
        // The whole report is searched again each time, because one read may end in the middle of
        // a line. waitingSeen holds how many of these requests were already answered, so each gets
        // at most one entry.
        size_t at = 0, seen = 0;
        while ((at = run.report.find("WAITING\n", at)) != std::string::npos) ++seen, ++at;
        for (; waitingSeen < seen; ++waitingSeen) {
            if (typedNext < typed.size()) {
                const std::string& keys = typed[typedNext++];
                EXPECT_EQ(write(master, keys.data(), keys.size()), ssize_t(keys.size()));
            }
        }
    }
    // Whatever is still on its way to the terminal.
    for (pollfd fd{master, POLLIN, 0}; poll(&fd, 1, 50) > 0;) {
        char buffer[4096];
        const ssize_t count = read(master, buffer, sizeof buffer);
        // Once the child has closed its side, poll keeps reporting a hang-up and read fails, so
        // this break is what ends the loop then.
        if (count <= 0) break;
        run.screenOutput.append(buffer, size_t(count));
    }
    waitpid(child, &run.status, 0);
    close(master);
    close(reportPipe[0]);
    return run;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Puts the text at the top-left cell and leaves the other cells 0. The cast to uint8_t matters
// where char is signed: '\xc9' with attribute 0x1F gives 0x1FC9, while a sign-extended character
// would turn the upper byte into 0xFF.
std::vector<uint16_t> screenWith(uint16_t columns, uint16_t rows, const char* text, uint8_t attribute) {
    std::vector<uint16_t> video(size_t(columns) * rows, 0);
    for (size_t i = 0; text[i] != 0; ++i) video[i] = uint16_t(attribute << 8 | uint8_t(text[i]));
    return video;
}

// Reads the modes through a descriptor of its own, so the comparison does not rest on what the
// class says about itself. The first reading has to come before open() and enterFullScreen() can
// change anything.
void fullScreenSession(const Report& report) {
    termios before{};
    const int tty = open("/dev/tty", O_RDWR);
    tcgetattr(tty, &before);
    Terminal terminal;
    if (!terminal.open()) return report.line("NO TERMINAL");
    uint16_t columns, rows;
    terminal.size(columns, rows);
    report.line("SIZE " + std::to_string(columns) + "x" + std::to_string(rows));
    terminal.enterFullScreen();
    termios raw{};
    tcgetattr(tty, &raw);
    // Line buffering and echo must be off for single keys to arrive, but ISIG is to stay on, so
    // that Ctrl+C still raises a signal.
    report.line(std::string("RAW ") + ((raw.c_lflag & (ICANON | ECHO)) == 0 ? "yes" : "no") +
                ((raw.c_lflag & ISIG) != 0 ? " signals" : " nosignals"));
    std::vector<uint16_t> video = screenWith(80, 25, "\xc9\xcdHello", 0x1F);
    terminal.render(video.data(), 80, 25);
    terminal.render(video.data(), 80, 25);  // nothing changed: nothing sent
    // Reported only after the full screen is on: keys typed earlier would meet the terminal's line
    // editing and echo.
    report.line("WAITING");
    std::string keys;
    for (int tries = 0; tries < 500 && keys.size() < 3 * 6; ++tries) {
        terminal.waitForInput(20);
        uint8_t ascii, scan;
        while (terminal.readKey(ascii, scan)) {
            char entry[8];
            // Four hex digits and a blank per key, so cursor up, with ascii 00 and scan code 48,
            // becomes "0048 ".
            snprintf(entry, sizeof entry, "%02x%02x ", ascii, scan);
            keys += entry;
        }
    }
    report.line("KEYS " + keys);
    // Index 2 is the third cell of the top row, the H of Hello; it becomes 0x21, an exclamation
    // mark, in bright white on red.
    video[2] = 0x4F21;  // one cell changes
    report.line("MARK");
    terminal.render(video.data(), 80, 25);
    terminal.leaveFullScreen();
    termios after{};
    tcgetattr(tty, &after);
    report.line(std::string("MODES ") + (sameModes(before, after) ? "restored" : "changed"));
    terminal.leaveFullScreen();  // a second time does nothing
    terminal.restore();
    report.line("END");
}

TEST(TerminalOnPty, FullScreenDrawsReadsKeysAndRestores) {
    // Six keys typed in one burst, which the class must split by itself: cursor up, Ctrl+Right, a,
    // Backspace (sent as 7f, expected as 08 0e), F1 and Enter.
    const PtyRun run = runOnPty(fullScreenSession, {"\x1b[A\x1b[1;5C"
                                                    "a\x7f\x1bOP\r"});
    SCOPED_TRACE(run.report);
    EXPECT_TRUE(contains(run.report, "SIZE 80x25\n"));
    EXPECT_TRUE(contains(run.report, "RAW yes signals\n"));
    EXPECT_TRUE(contains(run.report, "KEYS 0048 0074 611e 080e 003b 0d1c \n"));
    EXPECT_TRUE(contains(run.report, "MODES restored\n"));
    EXPECT_TRUE(contains(run.report, "END\n"));

    const std::string& out = run.screenOutput;
    const size_t enter = out.find("\x1b[?1049h");
    const size_t hide = out.find("\x1b[?25l");
    const size_t frame = out.find("\xe2\x95\x94\xe2\x95\x90Hello");  // ╔═Hello
    const size_t leave = out.find("\x1b[?1049l");
    const size_t show = out.find("\x1b[?25h");
    // These must stop the test, because npos is the largest size_t: a missing leave sequence would
    // otherwise pass the check that it comes after the frame.
    ASSERT_NE(enter, std::string::npos);
    ASSERT_NE(hide, std::string::npos);
    ASSERT_NE(frame, std::string::npos);
    ASSERT_NE(leave, std::string::npos);
    ASSERT_NE(show, std::string::npos);
    EXPECT_LT(enter, frame);
    EXPECT_LT(hide, frame);
    EXPECT_LT(frame, leave);
    EXPECT_LT(leave, show);
    EXPECT_TRUE(contains(out, "\x1b[0;38;5;231;48;5;19m")) << "bright white on blue, as the VGA shows them";
    // The two frame glyphs take three bytes each, so Hello starts at frame + 6, and a search from
    // frame + 12 can only find a second copy.
    EXPECT_EQ(out.find("Hello", frame + 12), std::string::npos) << "the unchanged frame was sent again";
    // The changed cell alone: a move to it, its colours and its glyph.
    EXPECT_TRUE(contains(out, "\x1b[1;3H\x1b[0;38;5;231;48;5;124m!")) << out;
    EXPECT_EQ(out.find("\x1b[?1049l", leave + 1), std::string::npos) << "left the alternate screen twice";
}

// Renders the same cells twice, so the test can tell whether the message is repeated, then
// finishes, which prints the cells once the full screen is left.
void smallTerminalSession(const Report& report) {
    Terminal terminal;
    if (!terminal.open()) return report.line("NO TERMINAL");
    terminal.enterFullScreen();
    const std::vector<uint16_t> video = screenWith(60, 20, "Hidden", 0x07);
    terminal.render(video.data(), 60, 20);
    terminal.render(video.data(), 60, 20);
    terminal.finish(video.data(), 60, 20);
    report.line("END");
}

TEST(TerminalOnPty, ATerminalTooSmallGetsAMessageInstead) {
    const PtyRun run = runOnPty(smallTerminalSession, {}, 60, 20);
    EXPECT_TRUE(contains(run.report, "END\n"));
    const std::string message = "QUIL needs a terminal of at least 80 x 24;\x1b[2;1Hthis one is 60 x 20";
    const size_t first = run.screenOutput.find(message);
    ASSERT_NE(first, std::string::npos) << run.screenOutput;
    EXPECT_EQ(run.screenOutput.find(message, first + 1), std::string::npos) << "the message is shown once";
    const size_t leave = run.screenOutput.find("\x1b[?1049l");
    ASSERT_NE(leave, std::string::npos);
    // The first "Hidden" in the output must lie after the leave sequence, so the cells were not
    // drawn while the message stood in their place.
    EXPECT_LT(leave, run.screenOutput.find("Hidden")) << "the last screen is printed after the full screen is left";
}

void finishSession(const Report& report) {
    Terminal terminal;
    if (!terminal.open()) return report.line("NO TERMINAL");
    terminal.enterFullScreen();
    std::vector<uint16_t> video(100 * 30, 0);
    // The program's window on a 100 x 30 screen starts at column 10, row 2.
    const char* message = "ERROR!!!  Disk full";
    // Row 24 is the last of the window's 25, so the text starts at index 26 * 100 + 10 = 2610.
    for (size_t i = 0; message[i] != 0; ++i) video[(2 + 24) * 100 + 10 + i] = uint16_t(0x4F00 | uint8_t(message[i]));
    // The window's top-left cell, index 210: a frame corner in black on light grey, to show where
    // the printed text begins.
    video[2 * 100 + 10] = 0x70C9;
    terminal.render(video.data(), 100, 30);
    terminal.finish(video.data(), 100, 30);
    terminal.finish(video.data(), 100, 30);  // only once
    report.line(terminal.fullScreen() ? "STILL FULL" : "CLOSED");
}

TEST(TerminalOnPty, FinishPrintsTheLastWindowOnTheTerminalsOwnScreen) {
    const PtyRun run = runOnPty(finishSession, {}, 100, 30);
    EXPECT_TRUE(contains(run.report, "CLOSED\n"));
    const std::string& out = run.screenOutput;
    const size_t leave = out.find("\x1b[?1049l");
    ASSERT_NE(leave, std::string::npos);
    // The terminal's output processing turns each LF into CR LF.
    std::string printed = out.substr(leave);
    // A line that the class itself ends in CR LF leaves the terminal as CR CR LF. Dropping the
    // extra CR lets the checks below look for one form only.
    for (size_t at; (at = printed.find("\r\r\n")) != std::string::npos;) printed.erase(at, 1);
    // 25 lines, the first beginning with the corner, the last the message.
    EXPECT_EQ(printed.find("\x1b[0;30;47m\xe2\x95\x94\x1b[0m\r\n"), printed.find("\x1b[0;30;47m")) << printed;
    // The colours are reset directly after the last character, so the empty cells to its right are
    // not printed.
    EXPECT_TRUE(contains(printed, "\x1b[0;38;5;231;48;5;124mERROR!!!  Disk full\x1b[0m\r\n"));
    size_t lines = 0;
    for (size_t at = printed.find("\r\n"); at != std::string::npos; at = printed.find("\r\n", at + 1)) ++lines;
    // Rows without text still count as lines, and a second printing by the repeated finish() would
    // raise the number to 50.
    EXPECT_EQ(lines, 25u);
    EXPECT_TRUE(contains(printed, "\x1b[?25h"));
    // The text was cut at the leave sequence, so that one sits at position 0 and the search starts
    // behind it.
    EXPECT_EQ(printed.find("\x1b[?1049l", 1), std::string::npos);
}

TEST(TerminalWithoutTty, NothingIsDrawnAndNoKeysCome) {
    const pid_t child = fork();
    if (child == 0) {
        // The fork is needed for this too: setsid fails in a process group leader, which a freshly
        // forked child is not.
        setsid();  // no controlling terminal, so no /dev/tty
        Terminal terminal;
        // Counted and handed over as the exit status, since a failed gtest check in the child
        // would not reach the parent's results.
        int failures = 0;
        if (terminal.open()) ++failures;
        if (terminal.available()) ++failures;
        uint16_t columns = 0, rows = 0;
        terminal.size(columns, rows);
        // With no terminal to ask, the size falls back to 80 x 25.
        if (columns != 80 || rows != 25) ++failures;
        terminal.enterFullScreen();
        if (terminal.fullScreen()) ++failures;
        const std::vector<uint16_t> video(80 * 25, 0x0741);
        terminal.render(video.data(), 80, 25);
        uint8_t ascii, scan;
        if (terminal.readKey(ascii, scan)) ++failures;
        terminal.waitForInput(1);
        terminal.finish(video.data(), 80, 25);
        terminal.restore();
        _exit(failures);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit status, so a crash in one of the calls above is
    // caught here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace quil::host
