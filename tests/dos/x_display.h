#pragma once
// A virtual X display of the test's own (Xvfb, on a display number it
// picks itself) and screenshots of its whole screen, read as RGB pixels.
#include <stdint.h>

#include <string>
#include <vector>

#include "dos/child_process.h"

namespace quil::test {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom

    uint32_t pixel(int x, int y) const {
        const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

class XDisplay {
public:
    // Starts the server with a screen of `width` x `height`; name() is
    // empty when that failed.
    XDisplay(int width, int height, const std::string& scratchDirectory);
    const std::string& name() const { return name_; }  // ":N"

    // The whole screen now (import from ImageMagick), or an empty
    // screenshot when the capture failed.
    Screenshot capture() const;

private:
    ChildProcess server_;
    std::string name_;
    std::string scratch_;
};

// Reads a binary PPM (P6, maxval 255); an empty screenshot when it is not one.
Screenshot readPpm(const std::string& bytes);

}  // namespace quil::test
