#include "setup/setup_menu.h"

#include "console/console.h"
#include "console/key_codes.h"
#include "base/run_flags.h"

namespace quil {

namespace {

// Choice texts, in code order.
constexpr const char* RomTexts[RomTypeCount] = {"27040", "27020", "27010", "27512", "27256", "27128", "2764"};
constexpr const char* SetSplitTexts[SetSplitCount] = {"1x1", "1x2", "1x4", "2x1", "2x2", "4x1"};
constexpr const char* FileTypeTexts[FileTypeCount] = {"Intel", "Motorola", "Hex", "Binary"};
constexpr const char* CacheModeTexts[CacheModeCount] = {"Update", "New(FF)", "New(00)"};
constexpr const char* PortSettingTexts[PortSettingCount] = {"Auto", "1", "2", "3", "Off"};
constexpr const char* FastDelaysTexts[FastDelaysCount] = {"Off", "On"};
constexpr const char* SetupNumberTexts[StoredSetupCount] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// The Offset entry field: its left marker one column before the digits.
constexpr uint8_t OffsetEntryColumn = 17;
constexpr uint8_t OffsetRow = 4;

}  // namespace

SetupMenu::SetupMenu(Console& console, SetupState& setups, ImageGeometry& geometry, RunFlags& flags)
    : console_(console),
      setups_(setups),
      geometry_(geometry),
      flags_(flags),
      diagram_(console, setups, geometry),
      fields_{
          {18, 1, &setups.liveSetup.romType, RomTexts, RomTypeCount},
          {18, 2, &setups.liveSetup.setSplit, SetSplitTexts, SetSplitCount},
          {18, 3, &setups.liveSetup.fileType, FileTypeTexts, FileTypeCount},
          {18, 5, &setups.liveSetup.cacheMode, CacheModeTexts, CacheModeCount},
          {18, 6, &setups.liveSetup.portSetting, PortSettingTexts, PortSettingCount},
          {68, 6, &setups.liveSetup.fastDelays, FastDelaysTexts, FastDelaysCount},
          {14, 21, &setups.block.currentSetup, SetupNumberTexts, StoredSetupCount},
      } {}

MenuResult SetupMenu::setupMenu() {
    flags_.menuShown = true;
    console_.openScreen();
    drawFixedPart();
    for (;;) {
        redraw();
        switch (readBoundKey()) {
        case MenuStep::Redraw: break;
        case MenuStep::LeaveAccepted: return leave(MenuResult::Accepted);
        case MenuStep::LeaveCancelled: return leave(MenuResult::Cancelled);
        }
    }
}

// Reads keys until one that the menu's table holds, and runs its action;
// any other key is ignored without a redraw.
SetupMenu::MenuStep SetupMenu::readBoundKey() {
    static constexpr KeyBinding<MenuAction> MenuKeys[] = {
        {'R', &SetupMenu::nextCodeOf<RomField>},
        {'S', &SetupMenu::nextCodeOf<SetSplitField>},
        {'F', &SetupMenu::nextCodeOf<FileTypeField>},
        {'O', &SetupMenu::enterOffset},
        {'C', &SetupMenu::nextCodeOf<CacheModeField>},
        {'P', &SetupMenu::nextCodeOf<PortSettingField>},
        {'D', &SetupMenu::nextCodeOf<FastDelaysField>},
        {KeyCtrlRight, &SetupMenu::copyForward},
        {KeyCtrlLeft, &SetupMenu::copyBack},
        {KeyLeft, &SetupMenu::previousSetup},
        {KeyRight, &SetupMenu::nextSetup},
        {KeyEnter, &SetupMenu::accept},
        {KeyEsc, &SetupMenu::cancel},
        {KeyTableEnd, nullptr},
    };
    for (;;) {
        const MenuAction* action = dispatchKey(console_.readKeyUpper(), MenuKeys);
        if (action != nullptr) return (this->**action)();
    }
}

template <uint8_t Field>
SetupMenu::MenuStep SetupMenu::nextCodeOf() {
    nextCode(fields_[Field]);
    return MenuStep::Redraw;
}

// The entry starts from 000000; a cancelled entry leaves the Offset alone.
SetupMenu::MenuStep SetupMenu::enterOffset() {
    console_.setCursor(OffsetEntryColumn, OffsetRow);
    const HexEntry entry = console_.enterHex();
    if (entry.accepted) setups_.liveSetup.setOffset(entry.value & AddressMask);
    return MenuStep::Redraw;
}

// Copy forward and back keep the settings on screen under the new number;
// they are stored there at the next change of number or by the caller's save.
SetupMenu::MenuStep SetupMenu::copyForward() {
    storeUnderCurrentNumber();
    nextCode(fields_[SetupNumberField]);
    return MenuStep::Redraw;
}

SetupMenu::MenuStep SetupMenu::copyBack() {
    storeUnderCurrentNumber();
    previousCode(fields_[SetupNumberField]);
    return MenuStep::Redraw;
}

SetupMenu::MenuStep SetupMenu::previousSetup() {
    storeUnderCurrentNumber();
    previousCode(fields_[SetupNumberField]);
    setups_.selectStoredSetup();
    return MenuStep::Redraw;
}

SetupMenu::MenuStep SetupMenu::nextSetup() {
    storeUnderCurrentNumber();
    nextCode(fields_[SetupNumberField]);
    setups_.selectStoredSetup();
    return MenuStep::Redraw;
}

SetupMenu::MenuStep SetupMenu::accept() { return MenuStep::LeaveAccepted; }

SetupMenu::MenuStep SetupMenu::cancel() { return MenuStep::LeaveCancelled; }

// Only a number within the ten stored setups has a slot to store into.
void SetupMenu::storeUnderCurrentNumber() {
    if (setups_.block.currentSetup < StoredSetupCount) setups_.storeLiveSetup();
}

// From the editor the full screen stays open: the editor closes it itself.
MenuResult SetupMenu::leave(MenuResult result) {
    if (!flags_.editorActive) console_.closeScreen();
    return result;
}

}  // namespace quil
