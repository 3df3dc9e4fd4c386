#pragma once
// The bytes typed on the terminal, read without blocking from its file
// descriptor, with the one byte of push-back that the key decoder needs.
#include <stddef.h>
#include <stdint.h>

#include "linux/key_decoder.h"

namespace quil::host {

class TtyInput final : public KeyByteSource {
public:
    void attach(int fd);
    bool nextByte(uint8_t& byte, int milliseconds) override;
    void pushBack(uint8_t byte) override;

    // Waits up to `milliseconds` until a byte can be read; returns early on
    // input and when a signal arrives. True when input is waiting.
    bool wait(int milliseconds);

    // The terminal went away (end of file, or an error such as EIO, on the
    // descriptor): nothing more will come, and waits return at once.
    bool hungUp() const { return hungUp_; }

private:
    bool buffered() const { return hasPushedBack_ || start_ < end_; }
    bool fill(int milliseconds);
    enum class PollResult { Readable, Interrupted, Nothing };
    PollResult poll(int milliseconds);

    int fd_ = -1;
    uint8_t buffer_[256] = {};
    size_t start_ = 0;
    size_t end_ = 0;
    bool hasPushedBack_ = false;
    uint8_t pushedBack_ = 0;
    bool hungUp_ = false;
};

}  // namespace quil::host
