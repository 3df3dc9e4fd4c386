/*
 * Draws the PC video cells on the terminal while the program keeps its cursor hidden: hiding it
 * opens the full screen, showing it again closes it. In between, render draws the visible cells,
 * and refreshNowAndThen repeats that at intervals while the program is busy. Lines reported
 * meanwhile are kept until close or finish, so they do not land in the picture.
 */
#include "linux/full_screen.h"

#include <errno.h>
#include <unistd.h>

#include "linux/console_output.h"
#include "linux/host_clock.h"
#include "pc/pc_video.h"
#include "linux/screen_layout.h"
#include "linux/signal_guard.h"
#include "linux/terminal.h"
#include "machine/machine.h"

namespace quil::host {

namespace {

constexpr uint8_t MonoMode = 7;
// Port writes between two looks at the clock: a look costs more than a write.
constexpr unsigned WritesPerClockCheck = 1024;

// write may take only part of the text or be interrupted, so the loop goes on from done; any other
// failure drops the rest silently.
void writeLine(const std::string& line) {
    std::string text = line + '\n';
    size_t done = 0;
    while (done < text.size()) {
        ssize_t put = ::write(2, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        done += size_t(put);
    }
}

}  // namespace

FullScreen::FullScreen(Terminal& terminal, const PcVideo& video, BiosData& bios, ConsoleOutput& console)
    : terminal_(terminal), video_(video), bios_(bios), console_(console) {
    bios_.setScreen(terminalScreen());
}

void FullScreen::cursorShapeChanged(bool hidden) {
    if (hidden && !open_) open();
    if (!hidden && open_) close();
}

void FullScreen::render() {
    if (!open_ || !terminal_.available()) return;
    ScreenSize screen = bios_.screen();
    terminal_.render(visibleCells(), screen.columns, screen.rows);
    lastDrawn_ = monotonicNanoseconds();
}

void FullScreen::refreshNowAndThen() {
    // A signal that came while the screen was open ends a download at once.
    if (open_ && terminal_.stopSignal() != 0) SignalGuard::endBySignal(terminal_.stopSignal());
    // The count runs only while the screen is open: 1023 calls return here and the 1024th looks at
    // the clock.
    if (!open_ || ++refreshChecks_ < WritesPerClockCheck) return;
    refreshChecks_ = 0;
    if (monotonicNanoseconds() - lastDrawn_ >= RefreshNanoseconds) render();
}

void FullScreen::finish() {
    if (open_ && terminal_.available()) {
        ScreenSize screen = bios_.screen();
        terminal_.finish(visibleCells(), screen.columns, screen.rows);
    }
    open_ = false;
    writeWaitingReports();
}

// Empty once the screen is closed, so the text must be taken before finish or close.
std::string FullScreen::windowText() const {
    if (!open_) return std::string();
    const ScreenSize screen = bios_.screen();
    const CellPosition origin = pcWindowOrigin(screen.columns, screen.rows);
    const uint16_t* cells = visibleCells();
    std::string text;
    for (uint16_t row = 0; row < PcWindowRows && origin.row + row < screen.rows; ++row) {
        for (uint16_t column = 0; column < PcWindowColumns && origin.column + column < screen.columns; ++column) {
            // The low byte of a cell is its character, the high byte its colours. With 100 columns
            // and the origin at 0, 0, row 2 and column 3 is cell 2 * 100 + 3 = 203.
            text += char(cells[size_t(origin.row + row) * screen.columns + origin.column + column] & 0xFF);
        }
    }
    return text;
}

void FullScreen::report(const std::string& line) {
    if (open_) {
        waitingReports_.push_back(line);
        return;
    }
    console_.flush();  // what the program printed before comes first
    writeLine(line);
}

ScreenSize FullScreen::terminalScreen() const {
    if (!terminal_.available()) return biosScreenSize(0, 0);
    uint16_t columns = 0, rows = 0;
    terminal_.size(columns, rows);
    return biosScreenSize(columns, rows);
}

void FullScreen::open() {
    console_.flush();  // line-mode output stays on the terminal's own screen
    // The size is read anew at each opening, as the terminal may have been resized since the last
    // one.
    bios_.setScreen(terminalScreen());
    if (terminal_.available()) terminal_.enterFullScreen();
    // Set without a terminal too, so windowText and the holding back of reports work the same
    // there.
    open_ = true;
}

void FullScreen::close() {
    console_.flush();
    if (terminal_.available()) terminal_.leaveFullScreen();
    open_ = false;
    writeWaitingReports();
}

const uint16_t* FullScreen::visibleCells() const {
    return video_.cells(video_.mode() == MonoMode ? VideoSegmentMono : VideoSegmentColour);
}

void FullScreen::writeWaitingReports() {
    if (waitingReports_.empty()) return;
    console_.flush();
    for (const std::string& line : waitingReports_) writeLine(line);
    // Emptied so that a finish after close does not write the lines twice.
    waitingReports_.clear();
}

}  // namespace quil::host
