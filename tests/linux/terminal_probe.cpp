// A small program for the terminal tests: it draws a known PC screen with
// the terminal class and logs the keys it reads, and ends in the way a key
// asks for, so that a test in tmux can check what the terminal shows and
// how it is given back.
//
//   terminal_probe DIRECTORY [esc]
//
// Writes DIRECTORY/pid at the start and one line "aa ss" (ascii and scan
// code in hex) per key to DIRECTORY/keys. Keys: q ends normally; Esc ends
// normally in the "esc" mode; f prints an error on the full screen and
// ends through finish() with status 1, as a fatal error does; x calls
// exit(3) without closing anything; s faults.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "linux/screen_layout.h"
#include "linux/signal_guard.h"
#include "linux/terminal.h"

namespace {

using quil::host::CellPosition;
using quil::host::Terminal;

constexpr uint8_t FrameColour = 0x1F;  // bright white on blue
constexpr uint8_t TitleColour = 0x1E;  // yellow on blue
constexpr uint8_t BlockColour = 0x4E;  // yellow on red
constexpr uint8_t BlinkColour = 0xFF;  // blinking bright white on light grey
constexpr uint8_t ErrorColour = 0x4F;  // bright white on red

// The PC screen of the size the program was started with, and its window.
class PcScreen {
public:
    PcScreen(uint16_t columns, uint16_t rows)
        : columns_(columns),
          rows_(rows),
          cells_(size_t(columns) * rows, 0),
          window_(quil::host::pcWindowOrigin(columns, rows)) {}

    void put(uint16_t column, uint16_t row, uint8_t character, uint8_t attribute) {
        const size_t x = window_.column + column, y = window_.row + row;
        if (x < columns_ && y < rows_) cells_[y * columns_ + x] = uint16_t(attribute << 8 | character);
    }

    void text(uint16_t column, uint16_t row, const std::string& text, uint8_t attribute) {
        for (size_t i = 0; i < text.size(); ++i) put(uint16_t(column + i), row, uint8_t(text[i]), attribute);
    }

    // A double-line frame round the whole window, filled with blanks.
    void frame() {
        for (uint16_t row = 0; row < 25; ++row) {
            for (uint16_t column = 0; column < 80; ++column) {
                const bool top = row == 0, bottom = row == 24, left = column == 0, right = column == 79;
                uint8_t character = ' ';
                if (top || bottom) character = 0xCD;
                if (left || right) character = 0xBA;
                if (top && left) character = 0xC9;
                if (top && right) character = 0xBB;
                if (bottom && left) character = 0xC8;
                if (bottom && right) character = 0xBC;
                put(column, row, character, FrameColour);
            }
        }
    }

    const uint16_t* cells() const { return cells_.data(); }
    uint16_t columns() const { return columns_; }
    uint16_t rows() const { return rows_; }

private:
    uint16_t columns_, rows_;
    std::vector<uint16_t> cells_;
    CellPosition window_;
};

void appendLine(const std::string& path, const std::string& line) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    const std::string withNewLine = line + "\n";
    (void)!write(fd, withNewLine.data(), withNewLine.size());
    close(fd);
}

std::string hexPair(uint8_t ascii, uint8_t scan) {
    char text[8];
    snprintf(text, sizeof text, "%02x %02x", ascii, scan);
    return text;
}

void drawStart(PcScreen& screen) {
    screen.frame();
    screen.text(2, 1, "QUIL PROBE", TitleColour);
    screen.text(2, 3, "\xb0\xb1\xb2\xdb", BlockColour);
    screen.text(2, 5, "BLINK", BlinkColour);
    screen.text(2, 7, "KEYS 0", FrameColour);
    screen.text(2, 10, "READY", FrameColour);
}

[[noreturn]] void fault() {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    abort();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: terminal_probe DIRECTORY [esc]\n");
        return 2;
    }
    const std::string directory = argv[1];
    const bool escEnds = argc > 2 && strcmp(argv[2], "esc") == 0;
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);

    quil::host::SignalGuard::install();
    Terminal terminal;
    if (!terminal.open()) {
        fprintf(stderr, "terminal_probe: no terminal\n");
        return 2;
    }
    printf("probe standard output\n");
    fflush(stdout);

    uint16_t columns, rows;
    terminal.size(columns, rows);  // the BIOS size, fixed for the run as on a PC
    PcScreen screen(columns, rows);
    drawStart(screen);
    terminal.enterFullScreen();
    terminal.render(screen.cells(), screen.columns(), screen.rows());
    appendLine(directory + "/pid", std::to_string(getpid()));

    unsigned count = 0;
    while (true) {
        terminal.waitForInput(50);
        uint8_t ascii, scan;
        while (terminal.readKey(ascii, scan)) {
            appendLine(directory + "/keys", hexPair(ascii, scan));
            ++count;
            screen.text(2, 7, "KEYS " + std::to_string(count), FrameColour);
            screen.text(2, 8, "LAST " + hexPair(ascii, scan), FrameColour);
            if (ascii == 'q' || (escEnds && ascii == 0x1B)) {
                terminal.leaveFullScreen();
                printf("probe ended\n");
                return 0;
            }
            if (ascii == 'f') {
                screen.text(2, 23, "ERROR!!!  Probe failure", ErrorColour);
                terminal.render(screen.cells(), screen.columns(), screen.rows());
                terminal.finish(screen.cells(), screen.columns(), screen.rows());
                return 1;
            }
            if (ascii == 'x') exit(3);
            if (ascii == 's') fault();
        }
        terminal.render(screen.cells(), screen.columns(), screen.rows());
    }
}
