#pragma once
// One start of DOSBox for a test: a scratch directory of its own holding
// the configuration, DOSBox's home and the folder mounted as drive C:; a
// batch file C:\RUN.BAT run from start to end, after which DOSBox leaves.
// Headless with fixed cycles; with a screen, under an X display of its own,
// where every snapshot hand-shake of the helper programs (C:\SNAP.RDY)
// gives one screenshot of DOSBox's window.
#include <functional>
#include <string>
#include <vector>

#include "dos/x_display.h"

namespace quil::test {

struct DosboxSetup {
    std::string machine = "svga_s3";  // or "hercules" (video mode 7 at B000h)
    unsigned cycles = 20000;          // instructions per emulated millisecond
    bool screen = false;              // a window for screenshots
    int timeoutMilliseconds = 120000;
};

class DosboxRun {
public:
    explicit DosboxRun(DosboxSetup setup = {});
    ~DosboxRun();
    DosboxRun(const DosboxRun&) = delete;
    DosboxRun& operator=(const DosboxRun&) = delete;

    // The host folder that is C: (put every file there before run()).
    const std::string& drive() const { return drive_; }
    std::string onDrive(const std::string& path) const { return drive_ + "/" + path; }
    void putFile(const std::string& path, const std::string& bytes) const;
    void copyFile(const std::string& hostFile, const std::string& path) const;
    std::string file(const std::string& path) const;  // "" when missing
    bool exists(const std::string& path) const;

    // Starts DOSBox on `batch` (the lines of C:\RUN.BAT) and waits for its
    // end. False, with failure() saying why, when it could not start or
    // overstayed its time (it is then killed).
    bool run(const std::vector<std::string>& batch);
    const std::string& failure() const { return failure_; }
    // The screenshots, in the order of the hand-shakes.
    const std::vector<Screenshot>& snapshots() const { return snapshots_; }
    double seconds() const { return seconds_; }  // the last run's wall time

private:
    void writeConfiguration() const;

    DosboxSetup setup_;
    std::string root_, drive_;
    std::string failure_;
    std::vector<Screenshot> snapshots_;
    double seconds_ = 0;
};

// The batch lines that write the ERRORLEVEL of the program just run to
// FILE in the current directory as its decimal value ("0" to "255" and
// CR LF). They call C:\STATUS.BAT, which putStatusLadder() puts on C:.
std::vector<std::string> captureStatus(const std::string& file);
void putStatusLadder(const DosboxRun& dosbox);
// The value such a file holds, or -1.
int readStatus(const std::string& text);

// Copies the helper programs (GLYPHS.COM, KEYPAUSE.COM, KEYSHOW.COM,
// LINES50.COM, MODE40.COM, SNAP.COM, TICKS.COM, VIDEO.COM) to the root of
// C:.
void putHelperPrograms(const DosboxRun& dosbox);

// True when the programs a DOSBox test needs are installed; else `missing`
// names the first that is not.
bool dosboxPresent(bool screen, std::string& missing);

}  // namespace quil::test
