// The terminal as the PC's screen and keyboard. Everything goes through
// /dev/tty; standard output is left to the DOS console output.
#include "linux/terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "linux/cell_differ.h"
#include "linux/glyph_table.h"
#include "linux/key_decoder.h"
#include "linux/screen_layout.h"
#include "linux/signal_guard.h"
#include "linux/terminal_capabilities.h"
#include "linux/terminal_writer.h"
#include "linux/tty_input.h"

namespace quil::host {
namespace {

constexpr char ResetAttributes[] = "\x1b[0m";
constexpr char HideCursor[] = "\x1b[?25l";
constexpr char ShowCursor[] = "\x1b[?25h";
constexpr char ClearScreen[] = "\x1b[H\x1b[2J";
constexpr size_t MaxLeaveSequence = 64;

// Writes all of it, also when the terminal takes it in parts. Safe in a
// signal handler.
void writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += written;
        length -= size_t(written);
    }
}

void writeAll(int fd, const std::string& data) { writeAll(fd, data.data(), data.size()); }

// Keys one at a time without echo, nothing held back for a line, Ctrl+S and
// Ctrl+Q as keys. Ctrl+C and Ctrl+\ still raise their signals, so the guard
// gives the terminal back; Ctrl+Z arrives as a key, since a DOS program
// cannot be suspended.
termios rawMode(const termios& original) {
    termios raw = original;
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ECHONL | IEXTEN);
    raw.c_iflag &= ~tcflag_t(IXON | ICRNL | INLCR | IGNCR | ISTRIP | PARMRK);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    return raw;
}

// A resize interrupts waitForInput, so the next render follows at once.
void onResize(int) {}

constexpr uint8_t EscKey = 0x1B;
constexpr uint8_t EscScan = 0x01;
// Esc keys after a stop before the run is ended by force: far more than any
// screen of the program needs to be left.
constexpr unsigned MaxEscapesAfterStop = 200;

}  // namespace

struct Terminal::State {
    int fd = -1;
    TerminalCapabilities capabilities;
    std::optional<GlyphTable> glyphs;
    std::optional<TerminalWriter> writer;
    TtyInput input;
    CellDiffer differ;
    std::vector<uint16_t> frame;
    std::vector<CellChange> changes;
    int escapeWait = DefaultEscapeWaitMilliseconds;
    bool sizeMessageShown = false;
    bool lastRowIsFrame = true;  // of the window last rendered
    uint16_t messageColumns = 0;
    uint16_t messageRows = 0;

    // What restore must undo; read and cleared by the signal handler too.
    volatile sig_atomic_t termiosSaved = 0;
    volatile sig_atomic_t alternateScreen = 0;
    volatile sig_atomic_t cursorHidden = 0;
    volatile sig_atomic_t resizeWatched = 0;
    volatile sig_atomic_t stopSignal = 0;
    volatile sig_atomic_t stopWatched = 0;
    volatile sig_atomic_t redrawDue = 0;
    struct sigaction previousStopAction {};
    struct sigaction previousContinueAction {};
    termios rawTermios{};
    char enterAlternate[MaxLeaveSequence] = {};
    size_t enterAlternateLength = 0;
    unsigned escapesAfterStop = 0;
    termios savedTermios{};
    struct sigaction previousResizeAction {};
    char leaveAlternate[MaxLeaveSequence] = {};
    size_t leaveAlternateLength = 0;

    void showSizeMessage(uint16_t columns, uint16_t rows);
    bool windowFits(uint16_t columns, uint16_t rows) const;
    // SIGTSTP: the terminal handed back while stopped, taken again after.
    void suspend();
    void resume();
    // A hangup counts as SIGHUP.
    void noteHangup() {
        if (stopSignal == 0) stopSignal = SIGHUP;
    }
    bool hungUp() const { return input.hungUp(); }
    void redrawFrom(uint16_t columns, uint16_t rows);
};

static void restoreTerminal(void* terminal) { static_cast<Terminal*>(terminal)->restore(); }

// From the signal guard's handler: taken over only while the full screen is
// open, where the program reads keys.
static bool catchInterrupt(int signalNumber, void* context) {
    Terminal::State& state = *static_cast<Terminal::State*>(context);
    if (!state.alternateScreen) return false;
    state.stopSignal = signalNumber;
    return true;
}

// The terminal whose full screen is open, for the stop handler.
constinit std::atomic<Terminal::State*> stoppedTerminal{nullptr};

void onStop(int) {
    const int savedErrno = errno;
    Terminal::State* state = stoppedTerminal.load();
    if (state != nullptr) state->suspend();
    // Stop now, by the default action; the handler goes on after SIGCONT.
    struct sigaction stop = {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours;
    sigaction(SIGTSTP, &stop, &ours);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
    if (state != nullptr) state->resume();
    errno = savedErrno;
}

// Continued after a stop that could not be caught (SIGSTOP): whatever the
// shell drew meanwhile is drawn over, in the modes of the full screen.
void onContinue(int) {
    const int savedErrno = errno;
    Terminal::State* state = stoppedTerminal.load();
    if (state != nullptr) state->resume();
    errno = savedErrno;
}

void Terminal::State::suspend() {
    if (!alternateScreen) return;
    char sequence[sizeof ResetAttributes + MaxLeaveSequence + sizeof ShowCursor];
    size_t length = 0;
    memcpy(sequence, ResetAttributes, sizeof ResetAttributes - 1);
    length += sizeof ResetAttributes - 1;
    memcpy(sequence + length, leaveAlternate, leaveAlternateLength);
    length += leaveAlternateLength;
    memcpy(sequence + length, ShowCursor, sizeof ShowCursor - 1);
    length += sizeof ShowCursor - 1;
    writeAll(fd, sequence, length);
    if (termiosSaved) tcsetattr(fd, TCSADRAIN, &savedTermios);
}

void Terminal::State::resume() {
    if (!alternateScreen) return;
    if (termiosSaved) tcsetattr(fd, TCSADRAIN, &rawTermios);
    char sequence[MaxLeaveSequence + sizeof HideCursor];
    memcpy(sequence, enterAlternate, enterAlternateLength);
    memcpy(sequence + enterAlternateLength, HideCursor, sizeof HideCursor - 1);
    writeAll(fd, sequence, enterAlternateLength + sizeof HideCursor - 1);
    redrawDue = 1;
}

Terminal::Terminal() : state_(std::make_unique<State>()) {}

Terminal::~Terminal() {
    restore();
    SignalGuard::removeHook(restoreTerminal, this);
    if (state_->fd >= 0) close(state_->fd);
}

bool Terminal::open() {
    State& state = *state_;
    if (state.fd >= 0) return true;
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    if (!isatty(fd)) {
        close(fd);
        return false;
    }
    state.capabilities = probeTerminal(fd);
    if (state.capabilities.leaveAlternateScreen.size() >= MaxLeaveSequence ||
        state.capabilities.enterAlternateScreen.size() >= MaxLeaveSequence) {
        state.capabilities.enterAlternateScreen = TerminalCapabilities().enterAlternateScreen;
        state.capabilities.leaveAlternateScreen = TerminalCapabilities().leaveAlternateScreen;
    }
    const std::string& leave = state.capabilities.leaveAlternateScreen;
    memcpy(state.leaveAlternate, leave.data(), leave.size());
    state.leaveAlternateLength = leave.size();
    const std::string& enter = state.capabilities.enterAlternateScreen;
    memcpy(state.enterAlternate, enter.data(), enter.size());
    state.enterAlternateLength = enter.size();
    state.glyphs.emplace(glyphTableFor(state.capabilities));
    state.writer.emplace(state.capabilities.style, *state.glyphs);
    state.input.attach(fd);
    state.escapeWait = escapeWaitFromSetting(getenv("ESCDELAY"));
    state.fd = fd;
    SignalGuard::addHook(restoreTerminal, this);
    return true;
}

bool Terminal::available() const { return state_->fd >= 0; }

bool Terminal::monochrome() const {
    return state_->fd >= 0 && state_->capabilities.style.colours == ColourSupport::Mono;
}

void Terminal::size(uint16_t& columns, uint16_t& rows) const {
    columns = PcWindowColumns;
    rows = PcWindowRows;
    winsize window{};
    if (state_->fd < 0) return;
    if (ioctl(state_->fd, TIOCGWINSZ, &window) != 0) {
        state_->noteHangup();
        return;
    }
    if (window.ws_col == 0 || window.ws_row == 0) return;
    columns = window.ws_col;
    rows = window.ws_row;
}

void Terminal::enterFullScreen() {
    State& state = *state_;
    if (state.fd < 0 || state.alternateScreen) return;
    if (tcgetattr(state.fd, &state.savedTermios) == 0) {
        state.termiosSaved = 1;
        state.rawTermios = rawMode(state.savedTermios);
        tcsetattr(state.fd, TCSANOW, &state.rawTermios);
    }
    struct sigaction resize = {};
    resize.sa_handler = onResize;
    sigemptyset(&resize.sa_mask);
    resize.sa_flags = SA_RESTART;
    if (sigaction(SIGWINCH, &resize, &state.previousResizeAction) == 0) state.resizeWatched = 1;
    SignalGuard::setInterruptCatcher(catchInterrupt, &state);
    stoppedTerminal.store(&state);
    struct sigaction stop = {};
    stop.sa_handler = onStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART;
    if (sigaction(SIGTSTP, &stop, &state.previousStopAction) == 0) state.stopWatched = 1;
    struct sigaction resumed = stop;
    resumed.sa_handler = onContinue;
    if (state.stopWatched && sigaction(SIGCONT, &resumed, &state.previousContinueAction) != 0)
        state.previousContinueAction.sa_handler = SIG_DFL;

    state.alternateScreen = 1;
    state.cursorHidden = 1;
    std::string sequence = state.capabilities.enterAlternateScreen;
    sequence += HideCursor;
    sequence += ResetAttributes;
    sequence += ClearScreen;
    writeAll(state.fd, sequence);
    state.differ.reset(0, 0);
    state.sizeMessageShown = false;
}

void Terminal::leaveFullScreen() { restore(); }

bool Terminal::fullScreen() const { return state_->alternateScreen != 0; }

// The window fits whole, or one row short when its last row is frame only.
bool Terminal::State::windowFits(uint16_t columns, uint16_t rows) const {
    if (columns < PcWindowColumns) return false;
    return rows >= PcWindowRows || (rows == PcWindowRows - 1 && lastRowIsFrame);
}

void Terminal::State::showSizeMessage(uint16_t columns, uint16_t rows) {
    if (sizeMessageShown && messageColumns == columns && messageRows == rows) return;
    // One line where it fits, else one line for each half.
    char need[64], have[64];
    snprintf(need, sizeof need, "QUIL needs a terminal of at least %u x %u;", unsigned(PcWindowColumns),
             unsigned(lastRowIsFrame ? PcWindowRows - 1 : PcWindowRows));
    snprintf(have, sizeof have, "this one is %u x %u", unsigned(columns), unsigned(rows));
    const bool oneLine = strlen(need) + 1 + strlen(have) <= columns;
    const std::string message = std::string(need) + (oneLine ? " " : "\n") + have;
    writer->beginFrame(columns);
    writer->clearScreen();
    writer->plainText(message);
    writeAll(fd, writer->frame());
    sizeMessageShown = true;
    messageColumns = columns;
    messageRows = rows;
    differ.reset(0, 0);
}

void Terminal::render(const uint16_t* video, uint16_t columns, uint16_t rows) {
    State& state = *state_;
    if (state.fd < 0 || !state.alternateScreen || state.hungUp()) return;
    uint16_t terminalColumns, terminalRows;
    size(terminalColumns, terminalRows);
    if (state.redrawDue) {
        // Back from a stop: the screen was the shell's meanwhile.
        state.redrawDue = 0;
        state.differ.reset(0, 0);
        state.sizeMessageShown = false;
    }
    state.lastRowIsFrame = lastWindowRowIsFrame(video, columns, rows);
    if (!state.windowFits(terminalColumns, terminalRows)) {
        state.showSizeMessage(terminalColumns, terminalRows);
        return;
    }
    TerminalWriter& writer = *state.writer;
    writer.beginFrame(terminalColumns);
    // A new size (or the size message before) needs the whole screen anew.
    if (state.differ.columns() != terminalColumns || state.differ.rows() != terminalRows) {
        state.differ.reset(terminalColumns, terminalRows);
        state.sizeMessageShown = false;
        writer.clearScreen();
    }
    composeTerminalFrame(video, columns, rows, terminalColumns, terminalRows, state.frame, terminalRows < PcWindowRows);
    state.changes.clear();
    state.differ.update(state.frame.data(), state.changes);
    writer.cells(state.changes);
    if (!writer.frame().empty()) writeAll(state.fd, writer.frame());
}

bool Terminal::readKey(uint8_t& ascii, uint8_t& scan) {
    State& state = *state_;
    if (state.fd < 0) return false;
    if (state.hungUp()) state.noteHangup();
    if (state.stopSignal != 0 && state.alternateScreen) {
        if (++state.escapesAfterStop > MaxEscapesAfterStop) SignalGuard::endBySignal(state.stopSignal);
        ascii = EscKey;
        scan = EscScan;
        return true;
    }
    // No key acts on a screen the user cannot see: while the terminal is too
    // small for the window, what is typed is read and dropped.
    uint16_t columns, rows;
    size(columns, rows);
    const bool hidden = state.alternateScreen && !state.windowFits(columns, rows);
    PcKey key{};
    while (true) {
        switch (decodeKey(state.input, key, state.escapeWait)) {
        case KeyDecodeResult::Key:
            if (hidden) break;
            ascii = key.ascii;
            scan = key.scan;
            return true;
        case KeyDecodeResult::Empty:
            // A hangup found by this read answers at the next one.
            return state.hungUp() && state.alternateScreen ? readKey(ascii, scan) : false;
        case KeyDecodeResult::Swallowed: break;
        }
    }
}

void Terminal::waitForInput(int milliseconds) {
    State& state = *state_;
    if (state.stopSignal != 0 || state.hungUp()) return;  // Esc is due at once
    state.input.wait(milliseconds);
}

void Terminal::finish(const uint16_t* video, uint16_t columns, uint16_t rows) {
    State& state = *state_;
    if (state.fd < 0 || !state.alternateScreen || video == nullptr) {
        restore();
        return;
    }
    // Back to the terminal's own screen, then the last frame printed there
    // as coloured text, so that it stays readable after the program.
    state.alternateScreen = 0;
    std::string leave = ResetAttributes;
    leave += state.capabilities.leaveAlternateScreen;
    writeAll(state.fd, leave);

    TerminalWriter& writer = *state.writer;
    uint16_t terminalColumns, terminalRows;
    size(terminalColumns, terminalRows);
    writer.beginFrame(terminalColumns);
    const CellPosition origin = pcWindowOrigin(columns, rows);
    const uint16_t width =
        uint16_t(columns - origin.column < PcWindowColumns ? columns - origin.column : PcWindowColumns);
    for (uint16_t row = 0; row < PcWindowRows && origin.row + row < rows; ++row) {
        writer.textLine(video + size_t(origin.row + row) * columns + origin.column, width);
    }
    writeAll(state.fd, writer.frame());
    restore();
}

void Terminal::restore() {
    State* state = state_.get();
    if (state == nullptr || state->fd < 0) return;
    char sequence[sizeof ResetAttributes + MaxLeaveSequence + sizeof ShowCursor];
    size_t length = 0;
    auto append = [&](const char* text, size_t count) {
        memcpy(sequence + length, text, count);
        length += count;
    };
    if (state->alternateScreen || state->cursorHidden) append(ResetAttributes, sizeof ResetAttributes - 1);
    if (state->alternateScreen) {
        state->alternateScreen = 0;
        append(state->leaveAlternate, state->leaveAlternateLength);
    }
    if (state->cursorHidden) {
        state->cursorHidden = 0;
        append(ShowCursor, sizeof ShowCursor - 1);
    }
    if (length > 0) writeAll(state->fd, sequence, length);
    if (state->termiosSaved) {
        state->termiosSaved = 0;
        tcsetattr(state->fd, TCSANOW, &state->savedTermios);
    }
    if (state->resizeWatched) {
        state->resizeWatched = 0;
        sigaction(SIGWINCH, &state->previousResizeAction, nullptr);
    }
    if (state->stopWatched) {
        state->stopWatched = 0;
        sigaction(SIGTSTP, &state->previousStopAction, nullptr);
        sigaction(SIGCONT, &state->previousContinueAction, nullptr);
    }
    stoppedTerminal.store(nullptr);
    SignalGuard::clearInterruptCatcher(state);
}

int Terminal::stopSignal() const { return state_->stopSignal; }

int Terminal::exitStatus(int returnCode) const {
    return state_->stopSignal != 0 ? 128 + state_->stopSignal : returnCode;
}

}  // namespace quil::host
