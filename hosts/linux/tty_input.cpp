// Terminal input: poll, then read what is there.
#include "linux/tty_input.h"

#include <errno.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace quil::host {
namespace {

long long nowMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

// A hangup shows as POLLHUP or POLLERR, or as POLLIN with end of file.
TtyInput::PollResult TtyInput::poll(int milliseconds) {
    if (hungUp_) return PollResult::Nothing;
    pollfd request{fd_, POLLIN, 0};
    const int ready = ::poll(&request, 1, milliseconds);
    if (ready < 0) return errno == EINTR ? PollResult::Interrupted : PollResult::Nothing;
    if (ready > 0 && (request.revents & POLLIN) != 0) return PollResult::Readable;
    if (ready > 0 && (request.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) hungUp_ = true;
    return PollResult::Nothing;
}

void TtyInput::attach(int fd) {
    fd_ = fd;
    start_ = end_ = 0;
    hasPushedBack_ = false;
    hungUp_ = false;
}

bool TtyInput::fill(int milliseconds) {
    if (fd_ < 0) return false;
    // The rest of an escape sequence is waited for to the end of its time
    // even when a signal (a resize, say) interrupts the wait.
    const long long deadline = nowMilliseconds() + milliseconds;
    int remaining = milliseconds;
    while (true) {
        const PollResult result = poll(remaining);
        if (result == PollResult::Readable) break;
        if (result == PollResult::Nothing || milliseconds == 0) return false;
        remaining = int(deadline - nowMilliseconds());
        if (remaining <= 0) return false;
    }
    const ssize_t count = read(fd_, buffer_, sizeof buffer_);
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) hungUp_ = true;
    if (count <= 0) return false;
    start_ = 0;
    end_ = size_t(count);
    return true;
}

bool TtyInput::nextByte(uint8_t& byte, int milliseconds) {
    if (hasPushedBack_) {
        hasPushedBack_ = false;
        byte = pushedBack_;
        return true;
    }
    if (start_ >= end_ && !fill(milliseconds)) return false;
    byte = buffer_[start_++];
    return true;
}

void TtyInput::pushBack(uint8_t byte) {
    hasPushedBack_ = true;
    pushedBack_ = byte;
}

bool TtyInput::wait(int milliseconds) {
    if (buffered()) return true;
    if (fd_ < 0) {
        if (milliseconds > 0) ::poll(nullptr, 0, milliseconds);
        return false;
    }
    return poll(milliseconds) == PollResult::Readable;
}

}  // namespace quil::host
