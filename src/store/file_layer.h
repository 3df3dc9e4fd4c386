#pragma once
// Buffered sequential access to one DOS file at a time; every DOS error but
// "file not found" on opening ends the run with a file error report.
#include <stdint.h>
#include "machine/machine.h"
#include "base/exit_path.h"

namespace quil {

inline constexpr uint16_t FileBufferSize = 8192;

enum class OpenResult : uint8_t { Opened, NotFound };

// Bytes of the buffer that have not been read yet.
struct BufferedBytes {
    const uint8_t* data;
    uint16_t count;
};

class FileLayer final : public CloseStep {
public:
    // Registers closeFile as a close step of the exit path.
    FileLayer(Machine& machine, ExitPath& exit);

    // Opens read-only. DOS error 2 comes back as NotFound with nothing
    // printed; every other error is fatal under "INPUT FILE ".
    OpenResult openFile(const char* name);
    // The next byte, or false at the end of the file (the file is then
    // closed). A read error is fatal under "FILE READ ".
    bool readFileByte(uint8_t& byte) {
        if (position_ != length_) {
            byte = buffer_[position_++];
            return true;
        }
        return refillAndRead(byte);
    }
    // Reading a run at a time, for readers that keep their place in a local
    // cursor: the unread bytes of the buffer (no DOS call), and the count of
    // them that has been read since. fillBuffer refills the buffer only when
    // it has been read to its end, just as readFileByte would there (one DOS
    // read), and is false at the end of the file (the file is then closed).
    BufferedBytes unreadBytes() const { return {buffer_ + position_, uint16_t(length_ - position_)}; }
    void markRead(uint16_t count) {
        uint16_t unread = uint16_t(length_ - position_);
        position_ = uint16_t(position_ + (count < unread ? count : unread));
    }
    bool fillBuffer() { return position_ != length_ || refill(); }
    // Creates (truncates) with normal attributes; fatal under "OUTPUT FILE ".
    void createFile(const char* name);
    // Appends a byte; a full buffer is written first. Fatal under "FILE WRITE ".
    void writeFileByte(uint8_t byte);
    // Writes what waits in the buffer (possibly nothing), then closes as
    // closeWrittenFile does.
    void flushAndCloseFile();
    // Closes without writing anything; does nothing when no file is open.
    void closeFile();
    // Closes a file that has been written, without writing anything more. A
    // close that fails means the file may not have reached the disk whole
    // (a host may put a new file in place only when it is closed), so it is
    // fatal under "FILE WRITE ", as a failed write is.
    void closeWrittenFile();

    bool fileOpen() const { return fileOpen_; }
    uint16_t handle() const { return handle_; }

    // The layer's one buffer; the cache file is created by filling it and
    // writing it whole with writeWholeBuffer (all 8192 bytes, one DOS write,
    // errors under "FILE WRITE "). The buffered position is not touched.
    uint8_t* fileBuffer() { return buffer_; }
    void writeWholeBuffer();

    void closeAtExit() override { closeFile(); }

private:
    bool refillAndRead(uint8_t& byte);
    bool refill();
    [[noreturn]] void failWith(ConsoleText prefix, uint16_t code);
    void writeBuffered(uint16_t count);

    Machine& machine_;
    ExitPath& exit_;
    uint16_t handle_ = 0;
    uint16_t position_ = 0;
    uint16_t length_ = 0;
    bool fileOpen_ = false;
    uint8_t buffer_[FileBufferSize];
};

}  // namespace quil
