#pragma once
// DOS character output (function 02h) onto standard output: every byte
// exactly as the program sends it, collected in a buffer of our own and
// written at the end of each line (a line feed), when the buffer is full or
// when flushed. So a line is on the terminal or in the file as soon as it is
// complete (a status line before the step it announces, such as a
// download), and the machine flushes what is left of a line before any wait
// for a key, before the full screen is drawn and at the end of the run.
#include <stddef.h>
#include <stdint.h>

#include <array>

namespace quil::host {

class ConsoleOutput {
public:
    static constexpr size_t BufferSize = 4096;

    explicit ConsoleOutput(int descriptor = 1) : descriptor_(descriptor) {}

    static constexpr uint8_t LineEnd = 0x0A;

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
