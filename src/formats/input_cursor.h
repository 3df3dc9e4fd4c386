#pragma once
// A reader's place in the input file kept in a local object instead of in
// the file layer, for the loops that read a record or a run of hex text.
// The file layer's position lives in memory that every image or record
// buffer store might overwrite, so a loop reading through it reloads and
// stores it around each byte; a local cursor stays in registers. The bytes
// come from the file layer's buffer, which is refilled through the layer
// itself, so DOS still sees one read per 8192 bytes and the file is closed
// at its end just as readFileByte does.
#include <stdint.h>
#include "store/file_layer.h"

namespace quil {

class InputCursor {
public:
    explicit InputCursor(FileLayer& files) : files_(&files) { takeUnread(); }

    // As FileLayer::readFileByte: the next byte, or false at the end of the
    // file (which is then closed).
    bool readFileByte(uint8_t& byte) {
        if (next_ == end_ && !refill()) return false;
        byte = *next_++;
        return true;
    }
    // The bytes that can be read before the buffer must be refilled, for
    // loops that look at several at once: how many, where they are, and
    // passing over `count` of them (at most buffered()) as read.
    uint16_t buffered() const { return uint16_t(end_ - next_); }
    const uint8_t* unread() const { return next_; }
    void skip(uint16_t count) { next_ += count; }
    // Counts the bytes read through the cursor as read in the file layer.
    // Call before the file layer is used in any other way.
    void release() {
        files_->markRead(uint16_t(next_ - start_));
        start_ = next_;
    }

private:
    bool refill() {
        release();
        if (!files_->fillBuffer()) return false;
        takeUnread();
        return true;
    }
    void takeUnread() {
        BufferedBytes unread = files_->unreadBytes();
        start_ = unread.data;
        next_ = unread.data;
        end_ = unread.data + unread.count;
    }

    FileLayer* files_;
    const uint8_t* start_;  // the file layer's position
    const uint8_t* next_;
    const uint8_t* end_;
};

}  // namespace quil
