#pragma once
// The image editor: a full-screen hex and character dump of the image in
// the cache file, 256 bytes at a time, with a byte cursor, Hex Entry, Text
// Entry, Fill and Copy, and the Download and Setup commands. Every byte is
// read and written through the page buffer; the editor keeps no copy.
#include <stdint.h>
#include "base/setup_record.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"

namespace quil {

class Console;
class PageBuffer;

class Editor {
public:
    Editor(Console& console, PageBuffer& pages, EditorHost& host) : console_(console), pages_(pages), host_(host) {}

    // Runs until the user leaves with Esc in Browse; the DOS screen is then
    // back. Needs the cache file open. Image store errors end the run.
    void runEditor();

    const EditorState& state() const { return state_; }

private:
    // Where the main loop goes after a key: redraw the dump, wait for the
    // next key without a redraw, rebuild the whole screen, or leave.
    enum class EditorStep : uint8_t { Redraw, WaitForKey, Rebuild, Leave };
    using EditorAction = EditorStep (Editor::*)();

    // The screen (editor_screen.cpp).
    void drawEditorScreen();
    void drawTitle();
    void drawDump();
    void drawDumpRow(uint8_t row);
    void drawHexPane(ImageAddress rowStart);
    void drawCharacterPane(ImageAddress rowStart);
    uint8_t byteColour(ImageAddress address) const;

    // Moves (navigation.cpp).
    void stepForward();
    void stepBack();
    void stepForwardTimes(uint16_t count);
    void stepBackTimes(uint16_t count);
    void goHome();
    void goEnd();
    void goToAddress();
    ImageAddress imageAddressOfFileAddress(ImageAddress value) const;
    void placeCursor(ImageAddress address);

    // The key table and the main loop (editor_keys.cpp).
    EditorStep handleKey(uint8_t key);
    EditorStep escapeKey();
    EditorStep enterKey();
    EditorStep upKey();
    EditorStep downKey();
    EditorStep leftKey();
    EditorStep rightKey();
    EditorStep pageUpKey();
    EditorStep pageDownKey();
    EditorStep homeKey();
    EditorStep endKey();
    EditorStep offsetKey();
    EditorStep hexEntryKey();
    template <uint8_t Digit>
    EditorStep digitKey();
    EditorStep copyKey();
    EditorStep downloadKey();
    EditorStep fillKey();
    EditorStep textEntryKey();
    EditorStep setupKey();

    // Hex Entry and Text Entry, and leaving any mode (entry_modes.cpp).
    void startMode(uint8_t mode);
    void endMode();
    void typeHexDigit(uint8_t digit);
    void typeTextChar(uint8_t character);

    // Fill, Copy and the mark (block_commands.cpp).
    void markPoint();
    void fillBlock();
    void copyBlock();
    void copyDownwards(ImageAddress copyDestEnd);
    void copyUpwards();

    // Download, Setup and leaving (editor_commands.cpp).
    void editorDownload();
    EditorStep editorSetup();
    void keepPageInsideImage();
    EditorStep leaveEditor();

    Console& console_;
    PageBuffer& pages_;
    EditorHost& host_;
    EditorState state_;
};

}  // namespace quil
