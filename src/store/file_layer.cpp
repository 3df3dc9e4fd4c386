#include "store/file_layer.h"

#include "store/dos_messages.h"

namespace quil {

namespace {

constexpr uint16_t NormalAttributes = 0;

}  // namespace

FileLayer::FileLayer(Machine& machine, ExitPath& exit) : machine_(machine), exit_(exit) { exit_.addCloseStep(*this); }

OpenResult FileLayer::openFile(const char* name) {
    DosAnswer answer = machine_.dosOpen(name, DosAccessReadOnly);
    if (answer.failed) {
        if (answer.value == DosErrorFileNotFound) return OpenResult::NotFound;
        failWith(PrefixInputFile, answer.value);
    }
    handle_ = answer.value;
    fileOpen_ = true;
    position_ = 0;
    length_ = 0;
    return OpenResult::Opened;
}

bool FileLayer::refillAndRead(uint8_t& byte) {
    if (!refill()) return false;
    byte = buffer_[position_++];
    return true;
}

bool FileLayer::refill() {
    // A closed file has nothing more to give: reading on after the end (or
    // with no file open) keeps reporting the end instead of asking DOS.
    if (!fileOpen_) return false;
    DosAnswer answer = machine_.dosRead(handle_, buffer_, FileBufferSize);
    if (answer.failed) failWith(PrefixFileRead, answer.value);
    if (answer.value == 0) {
        closeFile();
        return false;
    }
    // DOS never hands back more than was asked for; the bound keeps the
    // buffer index inside the buffer whatever the service answers.
    length_ = answer.value < FileBufferSize ? answer.value : FileBufferSize;
    position_ = 0;
    return true;
}

void FileLayer::createFile(const char* name) {
    DosAnswer answer = machine_.dosCreate(name, NormalAttributes);
    if (answer.failed) failWith(PrefixOutputFile, answer.value);
    handle_ = answer.value;
    fileOpen_ = true;
    position_ = 0;
    length_ = 0;
}

void FileLayer::writeFileByte(uint8_t byte) {
    // A full buffer goes out only when the next byte arrives, so a file of
    // exactly 8192 bytes is written by flushAndCloseFile in one call.
    if (position_ == FileBufferSize) {
        writeBuffered(FileBufferSize);
        position_ = 0;
    }
    buffer_[position_++] = byte;
}

void FileLayer::flushAndCloseFile() {
    writeBuffered(position_);
    position_ = 0;
    closeWrittenFile();
}

void FileLayer::closeWrittenFile() {
    if (!fileOpen_) return;
    DosAnswer answer = machine_.dosClose(handle_);
    fileOpen_ = false;
    position_ = 0;
    length_ = 0;
    if (answer.failed) failWith(PrefixFileWrite, answer.value);
}

void FileLayer::closeFile() {
    if (!fileOpen_) return;
    machine_.dosClose(handle_);
    fileOpen_ = false;
    position_ = 0;
    length_ = 0;
}

void FileLayer::failWith(ConsoleText prefix, uint16_t code) { failOnDosError(exit_, prefix, code); }

void FileLayer::writeWholeBuffer() { writeBuffered(FileBufferSize); }

void FileLayer::writeBuffered(uint16_t count) {
    DosAnswer answer = machine_.dosWrite(handle_, buffer_, count);
    if (answer.failed) failWith(PrefixFileWrite, answer.value);
    if (answer.value < count) failWith(PrefixFileWrite, ShortWriteCode);
}

}  // namespace quil
