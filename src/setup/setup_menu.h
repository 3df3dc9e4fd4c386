#pragma once
// The full-screen setup menu: edits liveSetup, moves and copies between the
// ten stored setups, draws the wiring diagram, and returns accepted (Enter)
// or cancelled (Esc). It never writes the setup file itself.
#include <stdint.h>
#include "shell/setup_record.h"

namespace quil {

class Console;
class ImageGeometry;
struct RunFlags;

enum class MenuResult : uint8_t { Accepted, Cancelled };

class SetupMenu {
public:
    SetupMenu(Console& console, SetupState& setups, ImageGeometry& geometry, RunFlags& flags)
        : console_(console), setups_(setups), geometry_(geometry), flags_(flags) {}

    MenuResult setupMenu();

private:
    Console& console_;
    SetupState& setups_;
    ImageGeometry& geometry_;
    RunFlags& flags_;
};

}  // namespace quil
