#pragma once
// The image editor (full-screen hex and text editor over the cache file).
#include <stdint.h>

namespace quil {

class Console;
struct RunFlags;

class Editor {
public:
    Editor(Console& console, RunFlags& flags) : console_(console), flags_(flags) {}

    void runEditor();

private:
    Console& console_;
    RunFlags& flags_;
};

}  // namespace quil
