#pragma once
// DOS character output (function 02h) onto standard output: every byte
// exactly as the program sends it, collected in a buffer of our own and
// written when it is full or flushed. The machine flushes it before any
// wait for a key, before the full screen is drawn and at the end of the run,
// so a terminal always shows what came before.
#include <stddef.h>
#include <stdint.h>

#include <array>

namespace quil::host {

class ConsoleOutput {
public:
    static constexpr size_t BufferSize = 4096;

    explicit ConsoleOutput(int descriptor = 1) : descriptor_(descriptor) {}

    void put(uint8_t character);
    // Writes what is waiting. Bytes that cannot be written (a closed pipe,
    // an output error) are dropped: the console has no way to report it.
    void flush();
    size_t waiting() const { return used_; }

private:
    int descriptor_;
    std::array<uint8_t, BufferSize> buffer_{};
    size_t used_ = 0;
};

}  // namespace quil::host
