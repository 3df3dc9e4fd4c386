#pragma once
// Shows the program's full screen on the terminal.
//
// The program opens its full screen by hiding the hardware cursor (cursor
// shape with bit 5 of the start line set) and closes it by making the cursor
// visible again; those calls switch the terminal to its full screen and back.
// While it is open, the 80 x 25 window of video memory is drawn whenever the
// program waits for a key, now and then during a long stretch of port
// traffic (a download's progress), and one last time when the run ends,
// so that the last screen stays readable.
//
// The BIOS screen size is taken from the terminal when the full screen
// opens (the program reads it right after hiding the cursor) and kept until
// it closes, so video memory and the drawing agree on where the window is.
//
// Lines for standard error that come while the full screen is open (a
// parallel port that cannot be used) wait until it is closed, so they
// neither spoil the screen nor get lost.
#include <stdint.h>

#include <string>
#include <vector>

#include "pc/bios_data.h"
#include "pc/pc_video.h"

namespace quil::host {

using pc::BiosData;
using pc::biosScreenSize;
using pc::PcVideo;
using pc::ScreenSize;

class ConsoleOutput;
class Terminal;

class FullScreen {
public:
    static constexpr uint64_t RefreshNanoseconds = 100000000;  // during port traffic

    FullScreen(Terminal& terminal, const PcVideo& video, BiosData& bios, ConsoleOutput& console);

    bool isOpen() const { return open_; }
    // The cursor shape was set: opens or closes the full screen.
    void cursorShapeChanged(bool hidden);
    // Draws the window (when open).
    void render();
    // Draws it when RefreshNanoseconds have passed since the last drawing.
    void refreshNowAndThen();
    // The run ends: the last screen is left on the terminal.
    void finish();
    // The characters of the 80 x 25 window, row after row ("" when closed).
    std::string windowText() const;
    // One line for standard error.
    void report(const std::string& line);

    // The screen size the BIOS reports for the terminal as it is now.
    ScreenSize terminalScreen() const;

private:
    void open();
    void close();
    const uint16_t* visibleCells() const;
    void writeWaitingReports();

    Terminal& terminal_;
    const PcVideo& video_;
    BiosData& bios_;
    ConsoleOutput& console_;
    bool open_ = false;
    uint64_t lastDrawn_ = 0;
    unsigned refreshChecks_ = 0;
    std::vector<std::string> waitingReports_;
};

}  // namespace quil::host
