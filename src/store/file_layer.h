#pragma once
// Buffered sequential access to one DOS file at a time, and the report of
// every DOS file error (prefix, "ERROR!!!  ", beep, message, end of run).
#include <stdint.h>
#include "machine/machine.h"
#include "console/console_text.h"

namespace quil {

class Console;
class ExitPath;

inline constexpr uint16_t FileBufferSize = 8192;

enum class OpenResult : uint8_t { Opened, NotFound };

// The prefixes that name the failed operation in a file error report, for
// failWith (which prints CR LF before them).
inline constexpr ConsoleText PrefixInputFile = "INPUT FILE ~";
inline constexpr ConsoleText PrefixFileRead = "FILE READ ~";
inline constexpr ConsoleText PrefixOutputFile = "OUTPUT FILE ~";
inline constexpr ConsoleText PrefixFileWrite = "FILE WRITE ~";
inline constexpr ConsoleText PrefixCacheFile = "CACHE FILE ~";

// The layer's own code for a short write (a full disk).
inline constexpr uint16_t ShortWriteCode = 0;

// Bytes of the buffer that have not been read yet.
struct BufferedBytes {
    const uint8_t* data;
    uint16_t count;
};

class FileLayer {
public:
    FileLayer(Machine& machine, Console& console, ExitPath& exit);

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
    // Prints the message for the code (low 8 bits; unlisted codes read as
    // code 0) through the error printer and ends the run. The caller has
    // printed its prefix.
    [[noreturn]] void reportFileError(uint16_t code);
    // Prints CR LF and the prefix (a ConsoleText such as PrefixInputFile),
    // then reports the code.
    [[noreturn]] void failWith(ConsoleText prefix, uint16_t code);

    bool fileOpen() const { return fileOpen_; }
    uint16_t handle() const { return handle_; }

    // The layer's one buffer; the cache file is created by filling it and
    // writing it whole with writeWholeBuffer (all 8192 bytes, one DOS write,
    // errors under "FILE WRITE "). The buffered position is not touched.
    uint8_t* fileBuffer() { return buffer_; }
    void writeWholeBuffer();

private:
    bool refillAndRead(uint8_t& byte);
    bool refill();
    void writeBuffered(uint16_t count);

    Machine& machine_;
    Console& console_;
    ExitPath& exit_;
    uint16_t handle_ = 0;
    uint16_t position_ = 0;
    uint16_t length_ = 0;
    bool fileOpen_ = false;
    uint8_t buffer_[FileBufferSize];
};

}  // namespace quil
