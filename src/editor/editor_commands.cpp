// The three commands that reach beyond the image: Download sends it to the
// emulator with the editor left on screen, Setup runs the setup menu over
// the editor (saving and reopening the cache file for the new geometry when
// it is accepted, putting everything back when it is cancelled), and Esc
// leaves the editor.
#include "editor/editor.h"

#include "console/console.h"

namespace quil {

namespace {

// The download marker two columns left of "Download"; the progress digits
// go three columns left of the marker.
// clang-format off
constexpr char DownloadMarker[] = "\x3C" "\x11" QUIL_HOTKEY "\x10" "~~";
// clang-format on
constexpr uint8_t ProgressColumn = 57;
constexpr uint8_t ProgressRow = 17;
// Takes away the progress digits and the marker.
constexpr char ClearProgress[] = QUIL_NORMAL "    ~";

constexpr ImageAddress BlockStartMask = ~ImageAddress(DumpBytes - 1);

}  // namespace

// The download reads every byte through the page buffer, so changes not yet
// in the cache file go out as well. A failed search only beeps.
void Editor::editorDownload() {
    console_.printPlaced(DownloadMarker);
    console_.setCursor(ProgressColumn, ProgressRow);
    if (!host_.downloadImage()) console_.beep();
    console_.setCursor(ProgressColumn, ProgressRow);
    console_.printText(ClearProgress);
}

// The menu clears the open screen and leaves it open; the whole editor
// screen is built again afterwards, and after an accepted setup the cursor
// and the page are kept inside the new image.
Editor::EditorStep Editor::editorSetup() {
    if (host_.changeSetup()) keepPageInsideImage();
    return EditorStep::Rebuild;
}

// A cursor past the new end goes to the last byte, the page to the 256-byte
// block that holds it. A cursor still inside a shrunken image keeps its
// place, but a page reaching past the end moves back to end with the image,
// so that every byte on the screen exists.
void Editor::keepPageInsideImage() {
    const ImageAddress imageSize = host_.imageSize();
    if (state_.cursorAddress >= imageSize) {
        state_.cursorAddress = imageSize - 1;
        state_.pageTop = state_.cursorAddress & BlockStartMask;
    }
    if (state_.pageTop > imageSize - DumpBytes) state_.pageTop = imageSize - DumpBytes;
}

// Nothing is saved here: the caller's closing of the cache file writes the
// edits back.
Editor::EditorStep Editor::leaveEditor() {
    console_.closeScreen();
    return EditorStep::Leave;
}

}  // namespace quil
