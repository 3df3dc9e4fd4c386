// Fill and Copy, and the mark they work on. Fill writes the byte at the
// lower end of the block from where Fill started to the cursor over the
// whole block; Copy puts the marked block at the cursor, running in the
// direction in which no source byte is overwritten before it is read.
#include "editor/editor.h"

#include "console/console.h"
#include "store/page_buffer.h"

namespace quil {

// Nothing marked, or a whole block: a new single point at the cursor.
// A single point: the block between it and the cursor.
void Editor::markPoint() {
    const ImageAddress cursor = state_.cursorAddress;
    if (!state_.marked() || state_.markStart != state_.markEnd) {
        state_.markStart = cursor;
        state_.markEnd = cursor;
        return;
    }
    const ImageAddress point = state_.markStart;
    state_.markStart = point < cursor ? point : cursor;
    state_.markEnd = point < cursor ? cursor : point;
}

// The cursor and the page stay where they are.
void Editor::fillBlock() {
    const ImageAddress cursor = state_.cursorAddress;
    const ImageAddress start = state_.markStart;
    state_.markStart = start < cursor ? start : cursor;
    state_.markEnd = start < cursor ? cursor : start;
    const uint8_t value = pages_.readImageByte(state_.markStart);
    for (ImageAddress address = state_.markStart;; ++address) {
        pages_.writeImageByte(address, value);
        if (address == state_.markEnd) break;
    }
    endMode();
}

// A destination that would reach past the image is refused with a beep and
// nothing is copied. The cursor ends on the last destination byte.
void Editor::copyBlock() {
    if (!state_.marked()) {
        endMode();
        return;
    }
    const ImageAddress copyDestEnd = (state_.cursorAddress + (state_.markEnd - state_.markStart)) & AddressMask;
    if (copyDestEnd >= host_.imageSize()) {
        console_.beep();
        endMode();
        return;
    }
    if (state_.markStart < state_.cursorAddress) {
        copyDownwards(copyDestEnd);
    } else {
        copyUpwards();
    }
    endMode();
}

// The destination lies above the source's start: from the last byte down.
// The cursor only travels to its final place.
void Editor::copyDownwards(ImageAddress copyDestEnd) {
    for (;;) {
        pages_.writeImageByte(copyDestEnd, pages_.readImageByte(state_.markEnd));
        if (state_.markEnd == state_.markStart) return;
        --state_.markEnd;
        --copyDestEnd;
        stepForward();
    }
}

// The destination starts at or below the source: from the first byte up,
// the cursor being the running destination.
void Editor::copyUpwards() {
    for (;;) {
        pages_.writeImageByte(state_.cursorAddress, pages_.readImageByte(state_.markStart));
        if (state_.markStart == state_.markEnd) return;
        ++state_.markStart;
        stepForward();
    }
}

}  // namespace quil
