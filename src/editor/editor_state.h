#pragma once
// The editor's state: the active mode, the byte cursor and the first byte of
// the page on screen, the marked block, and the hex digits typed into the
// cursor byte since the cursor last moved.
#include <stdint.h>
#include "base/setup_record.h"

namespace quil {

// One bit per mode, at most one set; Browse is no mode at all.
struct EditorMode {
    static constexpr uint8_t Browse = 0;
    static constexpr uint8_t HexEntry = 1;
    static constexpr uint8_t TextEntry = 2;
    static constexpr uint8_t Copy = 4;
    static constexpr uint8_t Fill = 8;
    static constexpr uint8_t EntryModes = HexEntry | TextEntry;
    static constexpr uint8_t BlockModes = Copy | Fill;
    static constexpr uint8_t AnyMode = EntryModes | BlockModes;
};

// One past the last byte of the largest image (2 MiB): both ends of the mark
// hold it while nothing is marked, so no image address lies between them.
inline constexpr ImageAddress NoMark = 0x200000;
inline constexpr uint8_t NoMarkTop = uint8_t(NoMark >> 16);

// The dump shows 16 rows of 16 bytes.
inline constexpr uint8_t DumpRows = 16;
inline constexpr uint8_t DumpRowBytes = 16;
inline constexpr uint16_t DumpBytes = DumpRows * DumpRowBytes;

struct EditorState {
    uint8_t editorMode = EditorMode::Browse;
    ImageAddress cursorAddress = 0;
    ImageAddress pageTop = 0;  // a multiple of 16, at most cursorAddress, above cursorAddress - 256
    ImageAddress markStart = NoMark;
    ImageAddress markEnd = NoMark;
    uint8_t nibbleCount = 0;

    // The top byte of markStart alone tells whether something is marked.
    bool marked() const { return uint8_t(markStart >> 16) != NoMarkTop; }
    bool inMark(ImageAddress address) const { return address >= markStart && address <= markEnd; }
    void clearMark() {
        markStart = NoMark;
        markEnd = NoMark;
    }
};

}  // namespace quil
