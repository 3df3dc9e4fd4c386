#pragma once
// The full-screen setup menu: edits liveSetup, moves and copies between the
// ten stored setups, draws the wiring diagram, and returns accepted (Enter)
// or cancelled (Esc). It never writes the setup file itself.
#include <stdint.h>
#include "setup/choice_field.h"
#include "setup/diagram.h"
#include "base/setup_record.h"

namespace quil {

class Console;
class ImageGeometry;
struct RunFlags;

enum class MenuResult : uint8_t { Accepted, Cancelled };

class SetupMenu {
public:
    SetupMenu(Console& console, SetupState& setups, ImageGeometry& geometry, RunFlags& flags);

    MenuResult setupMenu();

private:
    // The choice fields, in the order they are drawn.
    static constexpr uint8_t RomField = 0;
    static constexpr uint8_t SetSplitField = 1;
    static constexpr uint8_t FileTypeField = 2;
    static constexpr uint8_t CacheModeField = 3;
    static constexpr uint8_t PortSettingField = 4;
    static constexpr uint8_t FastDelaysField = 5;
    static constexpr uint8_t SetupNumberField = 6;
    static constexpr uint8_t ChoiceFieldCount = 7;

    // Where a key's action leads: back to the redraw, or out of the menu.
    enum class MenuStep : uint8_t { Redraw, LeaveAccepted, LeaveCancelled };
    using MenuAction = MenuStep (SetupMenu::*)();

    // The screen (menu_screen.cpp).
    void drawFixedPart();
    void drawTitle();
    void redraw();

    // The keys and their actions (setup_menu.cpp).
    MenuStep readBoundKey();
    template <uint8_t Field>
    MenuStep nextCodeOf();
    MenuStep enterOffset();
    MenuStep copyForward();
    MenuStep copyBack();
    MenuStep previousSetup();
    MenuStep nextSetup();
    MenuStep accept();
    MenuStep cancel();
    void storeUnderCurrentNumber();
    MenuResult leave(MenuResult result);

    Console& console_;
    SetupState& setups_;
    ImageGeometry& geometry_;
    RunFlags& flags_;
    SetupDiagram diagram_;
    ChoiceField fields_[ChoiceFieldCount];
};

}  // namespace quil
