/*
 * Starts an Xvfb server and turns its screen into RGB pixels. The server reports its display
 * number through a pipe; capture() passes that number to import, which writes a PPM file for
 * readPpm to decode. Failures surface as an empty name or an empty screenshot.
 */
#include "dos/x_display.h"

#include <poll.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace quil::test {

namespace {

// The display number Xvfb writes to the pipe once it is ready.
std::string readDisplayNumber(int descriptor) {
    std::string number;
    pollfd wait{descriptor, POLLIN, 0};
    // Waits up to 10 seconds for each byte and stops at the newline, at the end of the pipe or
    // when time runs out.
    while (poll(&wait, 1, 10000) > 0) {
        char c;
        if (read(descriptor, &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    return number;
}

}  // namespace

XDisplay::XDisplay(int width, int height, const std::string& scratchDirectory) : scratch_(scratchDirectory) {
    int ready[2];
    if (pipe(ready) != 0) return;
    ChildLaunch launch;
    launch.arguments = {"Xvfb",      "-displayfd", std::to_string(ready[1]),
                        "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
                        "-nolisten", "tcp",        "-noreset"};
    launch.keepDescriptor = ready[1];
    bool started = server_.start(launch);
    // With this copy of the write end closed, a server that dies early ends the pipe, and the read
    // returns at once instead of waiting out the poll.
    close(ready[1]);
    std::string number = started ? readDisplayNumber(ready[0]) : "";
    close(ready[0]);
    if (!number.empty()) name_ = ":" + number;
}

Screenshot XDisplay::capture() const {
    if (name_.empty()) return {};
    const std::string file = scratch_ + "/screen.ppm";
    ChildLaunch launch;
    launch.arguments = {"import", "-display", name_, "-window", "root", "-depth", "8", "ppm:" + file};
    if (runChild(launch, 20000) != 0) return {};
    std::ifstream in(file, std::ios::binary);
    return readPpm(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

Screenshot readPpm(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0) return {};
    // Skipping blanks with >> could swallow first pixels of value 20h or 0Ah.
    in.get();  // the one blank after the header
    Screenshot shot{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
    in.read(reinterpret_cast<char*>(shot.rgb.data()), std::streamsize(shot.rgb.size()));
    if (in.gcount() != std::streamsize(shot.rgb.size())) return {};
    return shot;
}

}  // namespace quil::test
