// The editor's main loop and its key table. Keys are read as they come; in
// Text Entry the printable ones are text and never commands. Every other key
// is upper-cased and looked up in EditorKeys; a key the table does not hold
// is ignored without a redraw, and after a key it holds the dump is drawn
// again.
#include "editor/editor.h"

#include "console/console.h"
#include "console/key_codes.h"

namespace quil {

namespace {

constexpr uint8_t FirstTextCode = 0x20;
constexpr uint8_t LastTextCode = 0x7F;
constexpr uint8_t KeySpace = 0x20;
constexpr uint16_t RowStep = DumpRowBytes;
constexpr uint16_t PageStep = DumpBytes;

}  // namespace

// Started once per run; the state is not reset on entry.
void Editor::runEditor() {
    host_.enterEditor();
    EditorStep step = EditorStep::Rebuild;
    for (;;) {
        if (step == EditorStep::Rebuild) drawEditorScreen();
        if (step != EditorStep::WaitForKey) drawDump();
        step = handleKey(console_.readKey());
        if (step == EditorStep::Leave) return;
    }
}

Editor::EditorStep Editor::handleKey(uint8_t key) {
    // clang-format off
    static constexpr KeyBinding<EditorAction> EditorKeys[] = {
        {KeyEsc, &Editor::escapeKey},
        {KeyEnter, &Editor::enterKey},
        {KeyUp, &Editor::upKey},
        {KeyDown, &Editor::downKey},
        {KeyLeft, &Editor::leftKey},
        {KeyBackspace, &Editor::leftKey},
        {KeyRight, &Editor::rightKey},
        {KeySpace, &Editor::rightKey},
        {KeyPgUp, &Editor::pageUpKey},
        {KeyPgDn, &Editor::pageDownKey},
        {KeyHome, &Editor::homeKey},
        {KeyEnd, &Editor::endKey},
        {'O', &Editor::offsetKey},
        {'H', &Editor::hexEntryKey},
        {'0', &Editor::digitKey<0x0>},
        {'1', &Editor::digitKey<0x1>},
        {'2', &Editor::digitKey<0x2>},
        {'3', &Editor::digitKey<0x3>},
        {'4', &Editor::digitKey<0x4>},
        {'5', &Editor::digitKey<0x5>},
        {'6', &Editor::digitKey<0x6>},
        {'7', &Editor::digitKey<0x7>},
        {'8', &Editor::digitKey<0x8>},
        {'9', &Editor::digitKey<0x9>},
        {'A', &Editor::digitKey<0xA>},
        {'B', &Editor::digitKey<0xB>},
        {'E', &Editor::digitKey<0xE>},
        {'C', &Editor::copyKey},
        {'D', &Editor::downloadKey},
        {'F', &Editor::fillKey},
        {'T', &Editor::textEntryKey},
        {'S', &Editor::setupKey},
        {KeyTableEnd, nullptr},
    };
    // clang-format on
    if (state_.editorMode == EditorMode::TextEntry && key >= FirstTextCode && key <= LastTextCode) {
        typeTextChar(key);
        return EditorStep::Redraw;
    }
    const EditorAction* action = dispatchKey(toUpper(key), EditorKeys);
    return action ? (this->**action)() : EditorStep::WaitForKey;
}

// Esc leaves the editor from Browse and only ends the mode otherwise.
Editor::EditorStep Editor::escapeKey() {
    if (state_.editorMode == EditorMode::Browse) return leaveEditor();
    endMode();
    return EditorStep::Redraw;
}

// Enter carries out Fill and Copy and ends every mode; in Browse it does
// nothing at all, not even a redraw.
Editor::EditorStep Editor::enterKey() {
    switch (state_.editorMode) {
    case EditorMode::Browse: return EditorStep::WaitForKey;
    case EditorMode::Fill: fillBlock(); break;
    case EditorMode::Copy: copyBlock(); break;
    default: endMode(); break;
    }
    return EditorStep::Redraw;
}

Editor::EditorStep Editor::upKey() {
    stepBackTimes(RowStep);
    return EditorStep::Redraw;
}

Editor::EditorStep Editor::downKey() {
    stepForwardTimes(RowStep);
    return EditorStep::Redraw;
}

Editor::EditorStep Editor::leftKey() {
    stepBack();
    return EditorStep::Redraw;
}

Editor::EditorStep Editor::rightKey() {
    stepForward();
    return EditorStep::Redraw;
}

Editor::EditorStep Editor::pageUpKey() {
    stepBackTimes(PageStep);
    return EditorStep::Redraw;
}

Editor::EditorStep Editor::pageDownKey() {
    stepForwardTimes(PageStep);
    return EditorStep::Redraw;
}

Editor::EditorStep Editor::homeKey() {
    goHome();
    return EditorStep::Redraw;
}

Editor::EditorStep Editor::endKey() {
    goEnd();
    return EditorStep::Redraw;
}

// In Hex Entry O is no command (and no digit either).
Editor::EditorStep Editor::offsetKey() {
    if (state_.editorMode != EditorMode::HexEntry) goToAddress();
    return EditorStep::Redraw;
}

// H typed again in Hex Entry starts the digit pair afresh.
Editor::EditorStep Editor::hexEntryKey() {
    if (state_.editorMode == EditorMode::Browse) startMode(EditorMode::HexEntry);
    state_.nibbleCount = 0;
    return EditorStep::Redraw;
}

template <uint8_t Digit>
Editor::EditorStep Editor::digitKey() {
    if (state_.editorMode == EditorMode::HexEntry) typeHexDigit(Digit);
    return EditorStep::Redraw;
}

// C starts Copy, marks the other end in Copy, and is a digit in Hex Entry.
Editor::EditorStep Editor::copyKey() {
    switch (state_.editorMode) {
    case EditorMode::Browse: startMode(EditorMode::Copy); break;
    case EditorMode::Copy: markPoint(); break;
    case EditorMode::HexEntry: typeHexDigit(0xC); break;
    default: break;
    }
    return EditorStep::Redraw;
}

Editor::EditorStep Editor::downloadKey() {
    if (state_.editorMode == EditorMode::Browse) editorDownload();
    if (state_.editorMode == EditorMode::HexEntry) typeHexDigit(0xD);
    return EditorStep::Redraw;
}

Editor::EditorStep Editor::fillKey() {
    if (state_.editorMode == EditorMode::Browse) {
        startMode(EditorMode::Fill);
    } else if (state_.editorMode == EditorMode::HexEntry) {
        typeHexDigit(0xF);
    }
    return EditorStep::Redraw;
}

Editor::EditorStep Editor::textEntryKey() {
    if (state_.editorMode == EditorMode::Browse) startMode(EditorMode::TextEntry);
    return EditorStep::Redraw;
}

Editor::EditorStep Editor::setupKey() {
    if (state_.editorMode == EditorMode::Browse) return editorSetup();
    return EditorStep::Redraw;
}

}  // namespace quil
