/*
 * Buffers output bytes and writes them out in order, carrying on after partial or interrupted
 * writes.
 */
#include "linux/console_output.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

namespace quil::host {

void ConsoleOutput::put(uint8_t character) {
    // Making room first keeps the index in range; flush empties the buffer even when writing
    // fails.
    if (used_ == buffer_.size()) flush();
    buffer_[used_++] = character;
    if (character == LineEnd) flush();
}

void ConsoleOutput::flush() {
    size_t done = 0;
    while (done < used_) {
        ssize_t put = ::write(descriptor_, buffer_.data() + done, used_ - done);
        if (put > 0) {
            done += size_t(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{descriptor_, POLLOUT, 0};
            poll(&writable, 1, -1);  // a non-blocking output: wait until it takes more
        } else {
            // Any other error, or a write that takes nothing, ends the loop instead of spinning.
            break;
        }
    }
    used_ = 0;
}

}  // namespace quil::host
