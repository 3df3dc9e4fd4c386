/*
 * Runs a batch file in DOSBox inside a scratch directory and gathers what it leaves: files on the
 * mounted drive, screenshots and the wall time. The destructor removes the directory, so files
 * must be read while the object lives. Input goes onto the drive first; run() then writes the
 * batch and the configuration, starts the process and polls it until it ends or its time is up.
 * The free functions supply the programs and the status batch that such batches call.
 */
#include "dos/dosbox_run.h"

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace quil::test {

namespace {

constexpr const char* SnapshotMarker = "SNAP.RDY";

double secondsNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

std::string makeScratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quil-dos-XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) return "";
    return pattern;
}

void writeText(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

bool onPath(const std::string& program) {
    const char* path = getenv("PATH");
    std::string rest = path ? path : "";
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find(':', start);
        // The last entry has no colon after it and ends with the string. For "/bin:/usr/bin" the
        // entries start at 0 and 5; start then becomes 14, past the size of 13, and the loop ends.
        if (end == std::string::npos) end = rest.size();
        std::string candidate = rest.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// The batch file DOS runs, with CR LF line ends.
std::string batchText(const std::vector<std::string>& lines) {
    std::string text = "@ECHO OFF\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace

// drive_ is built from root_, which works because root_ is declared before it in the class.
DosboxRun::DosboxRun(DosboxSetup setup) : setup_(std::move(setup)), root_(makeScratch()), drive_(root_ + "/C") {
    std::filesystem::create_directories(drive_);
    std::filesystem::create_directories(root_ + "/home");
}

DosboxRun::~DosboxRun() {
    // With an error_code, file system errors are not thrown, as they must not be from a
    // destructor.
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

void DosboxRun::putFile(const std::string& path, const std::string& bytes) const { writeText(onDrive(path), bytes); }

void DosboxRun::copyFile(const std::string& hostFile, const std::string& path) const {
    std::ifstream in(hostFile, std::ios::binary);
    putFile(path, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

std::string DosboxRun::file(const std::string& path) const {
    std::ifstream in(onDrive(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool DosboxRun::exists(const std::string& path) const { return std::filesystem::exists(onDrive(path)); }

// CALL in the autoexec section brings control back after RUN.BAT, so that the exit line is reached
// and DOSBox ends, which is what run() waits for.
void DosboxRun::writeConfiguration() const {
    // clang-format off
    std::string conf =
        "[sdl]\nfullscreen=false\noutput=surface\nautolock=false\n"
        "[dosbox]\nmachine=" + setup_.machine + "\nmemsize=16\ncaptures=" + root_ + "/capture\n"
        "[render]\nframeskip=0\naspect=false\nscaler=none\n"
        "[cpu]\ncore=normal\ncycles=fixed " + std::to_string(setup_.cycles) + "\n"
        "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
        "[joystick]\njoysticktype=none\n"
        "[autoexec]\nmount c \"" + drive_ + "\"\nc:\ncall C:\\RUN.BAT\nexit\n";
    // clang-format on
    writeText(root_ + "/dosbox.conf", conf);
}

bool DosboxRun::run(const std::vector<std::string>& batch) {
    // failure_ must start out empty, since it also decides the return value at the end.
    failure_.clear();
    snapshots_.clear();
    putFile("RUN.BAT", batchText(batch));
    writeConfiguration();
    // Declared before the child process and so destroyed after it: DOSBox is gone before its
    // display goes.
    std::unique_ptr<XDisplay> display;
    ChildLaunch launch;
    launch.arguments = {"dosbox", "-conf", root_ + "/dosbox.conf", "-noconsole"};
    launch.directory = root_;
    launch.output = root_ + "/dosbox.out";
    launch.errors = root_ + "/dosbox.err";
    launch.environment = {"HOME=" + root_ + "/home", "SDL_AUDIODRIVER=dummy"};
    if (setup_.screen) {
        const bool mono = setup_.machine == "hercules";
        // Both sizes divide evenly into 80 x 25 cells: 8 x 14 pixels at a height of 350, 8 x 16 at
        // 400.
        display = std::make_unique<XDisplay>(640, mono ? 350 : 400, root_);
        if (display->name().empty()) {
            failure_ = "Xvfb did not start";
            return false;
        }
        launch.environment.push_back("DISPLAY=" + display->name());
    } else {
        launch.environment.push_back("SDL_VIDEODRIVER=dummy");
    }
    const double start = secondsNow();
    ChildProcess dosbox;
    if (!dosbox.start(launch)) {
        failure_ = "dosbox did not start";
        return false;
    }
    const std::string marker = onDrive(SnapshotMarker);
    while (dosbox.running()) {
        if (secondsNow() - start > setup_.timeoutMilliseconds / 1000.0) {
            dosbox.kill();
            failure_ = "DOSBox still ran after " + std::to_string(setup_.timeoutMilliseconds / 1000) +
                       " s (a program waiting for a key?); killed";
            break;
        }
        if (display && std::filesystem::exists(marker)) {
            usleep(300000);  // lets DOSBox draw a few more frames
            snapshots_.push_back(display->capture());
            // Removed only after the capture. A marker left in place would give another screenshot
            // on the next round.
            std::filesystem::remove(marker);
        }
        usleep(10000);
    }
    seconds_ = secondsNow() - start;
    // True means that DOSBox started and ended in time; its own exit status is not looked at.
    return failure_.empty();
}

std::vector<std::string> captureStatus(const std::string& file) { return {"CALL C:\\STATUS.BAT " + file}; }

void putStatusLadder(const DosboxRun& dosbox) {
    // DOS has no arithmetic: one test per value, highest first, each
    // jumping past the rest once it matched.
    std::vector<std::string> lines;
    // IF ERRORLEVEL n holds for every status of n or more. Status 3 fails the tests from 255 down
    // to 4, matches at 3 and jumps to END; counting upward, the test for 0 would catch every
    // status.
    for (int value = 255; value >= 0; --value) {
        const std::string n = std::to_string(value);
        lines.push_back("IF ERRORLEVEL " + n + " ECHO " + n + ">%1");
        lines.push_back("IF ERRORLEVEL " + n + " GOTO END");
    }
    lines.push_back(":END");
    dosbox.putFile("STATUS.BAT", batchText(lines));
}

int readStatus(const std::string& text) {
    // atoi() gives 0 for text without a number, which would pass for status 0, so the first
    // character is tested. "17" with CR LF gives 17, as atoi() stops at the CR; the empty text of
    // a missing file gives -1.
    if (text.empty() || text[0] < '0' || text[0] > '9') return -1;
    return atoi(text.c_str());
}

void putHelperPrograms(const DosboxRun& dosbox) {
    for (const char* name : {"GLYPHS.COM", "KEYPAUSE.COM", "KEYSHOW.COM", "LINES50.COM", "MODE40.COM", "SNAP.COM",
                             "TICKS.COM", "VIDEO.COM"})
        dosbox.copyFile(std::string(QUIL_DOS_HELPERS) + "/" + name, name);
}

bool dosboxPresent(bool screen, std::string& missing) {
    std::vector<std::string> programs = {"dosbox"};
    // Xvfb and import are asked for only when screenshots are wanted; a headless run needs dosbox
    // alone.
    if (screen) programs.insert(programs.end(), {"Xvfb", "import"});
    for (const std::string& program : programs) {
        if (!onPath(program)) {
            missing = program;
            return false;
        }
    }
    return true;
}

}  // namespace quil::test
