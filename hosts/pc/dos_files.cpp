/*
 * Turns DOS file calls into backend calls through a table from DOS handle numbers to the backend's
 * own file numbers. The six DOS calls run inside serve; open and create then share adopt, which
 * fills the lowest free slot, while read, write, seek and close look their slot up with handle
 * before they touch the disk. A slot is free while its file number is negative.
 */
#include "pc/dos_files.h"

namespace quil::pc {

namespace {

constexpr uint8_t AccessModeBits = 0x07;

DosAnswer success(uint16_t value) { return {false, value}; }
DosAnswer failure(uint16_t code) { return {true, code}; }

// A bare drive such as "C:" counts as empty too; "\" does not, since it sets fromRoot and goes on
// to the disk as the root.
bool isEmpty(const DosPath& path) { return path.components.empty() && !path.fromRoot; }

}  // namespace

// Every call: the backend may refuse it first, and hears the answer.
template <typename Service>
DosAnswer DosFiles::serve(DosCall call, Service service) {
    uint16_t code = 0;
    // A refused call never reaches the service, so no handle is taken or freed: a refused close
    // leaves its handle open.
    DosAnswer answer = disk_.refuseCall(call, code) ? failure(code) : service();
    disk_.callAnswered(call, answer);
    return answer;
}

DosAnswer DosFiles::open(const char* name, uint8_t accessMode) {
    return serve(DosCall::Open, [&] { return openFile(name, accessMode); });
}

DosAnswer DosFiles::create(const char* name, uint16_t attributes) {
    return serve(DosCall::Create, [&] { return createFile(name, attributes); });
}

DosAnswer DosFiles::openFile(const char* name, uint8_t accessMode) {
    uint8_t access = accessMode & AccessModeBits;
    if (access > DosAccessReadWrite) return failure(DosErrorInvalidAccess);
    if (freeHandle() < 0) return failure(DosErrorNoHandles);
    DosPath path = parseDosPath(name);
    if (isEmpty(path)) return failure(DosErrorFileNotFound);
    DiskEntry entry = disk_.find(path);
    if (entry.error != 0) return failure(entry.error);
    if (!entry.exists) return failure(DosErrorFileNotFound);
    if (entry.directory) return failure(DosErrorAccessDenied);
    return adopt(disk_.open(entry, access), access);
}

DosAnswer DosFiles::createFile(const char* name, uint16_t attributes) {
    // adopt relies on this check, as it indexes the table with freeHandle's result untested. Here
    // it also keeps an existing file from being emptied when no handle is left to give out.
    if (freeHandle() < 0) return failure(DosErrorNoHandles);
    DosPath path = parseDosPath(name);
    if (isEmpty(path)) return failure(DosErrorPathNotFound);
    DiskEntry entry = disk_.find(path);
    if (entry.error != 0) return failure(entry.error);
    if (entry.directory) return failure(DosErrorAccessDenied);
    return adopt(disk_.create(entry, (attributes & AttributeReadOnly) != 0), DosAccessReadWrite);
}

DosAnswer DosFiles::adopt(const DiskFile& opened, uint8_t access) {
    if (opened.error != 0) return failure(opened.error);
    int number = freeHandle();
    handles_[size_t(number)] = Handle{opened.file, access};
    return success(uint16_t(number));
}

DosAnswer DosFiles::read(uint16_t number, uint8_t* buffer, uint16_t count) {
    return serve(DosCall::Read, [&] {
        Handle* open = handle(number);
        if (open == nullptr) return failure(DosErrorInvalidHandle);
        if (open->access == AccessWriteOnly) return failure(DosErrorAccessDenied);
        DiskCount done = disk_.read(open->file, buffer, count);
        return done.error != 0 ? failure(done.error) : success(done.count);
    });
}

DosAnswer DosFiles::write(uint16_t number, const uint8_t* buffer, uint16_t count) {
    return serve(DosCall::Write, [&] {
        Handle* open = handle(number);
        if (open == nullptr) return failure(DosErrorInvalidHandle);
        if (open->access == DosAccessReadOnly) return failure(DosErrorAccessDenied);
        // With the position at 100, a write of 0 bytes leaves the file 100 bytes long; the buffer
        // is not used.
        if (count == 0) {
            uint16_t error = disk_.truncate(open->file);
            return error != 0 ? failure(error) : success(0);
        }
        DiskCount done = disk_.write(open->file, buffer, count);
        return done.error != 0 ? failure(done.error) : success(done.count);
    });
}

DosAnswer DosFiles::seek(uint16_t number, uint32_t offset) {
    return serve(DosCall::Seek, [&] {
        Handle* open = handle(number);
        if (open == nullptr) return failure(DosErrorInvalidHandle);
        uint16_t error = disk_.seek(open->file, offset);
        // A seek to 12345h answers 2345h.
        return error != 0 ? failure(error) : success(uint16_t(offset & 0xFFFF));
    });
}

DosAnswer DosFiles::close(uint16_t number) {
    return serve(DosCall::Close, [&] {
        Handle* open = handle(number);
        if (open == nullptr) return failure(DosErrorInvalidHandle);
        // The file number is copied out because the slot is cleared before the backend closes the
        // file; the handle is therefore free again even when that close fails.
        int file = open->file;
        *open = Handle{};
        uint16_t error = disk_.close(file);
        return error != 0 ? failure(error) : success(0);
    });
}

// Goes round serve, so the backend can neither refuse these closes nor hear answers for them, and
// their errors are dropped.
void DosFiles::closeAll() {
    for (Handle& open : handles_) {
        if (open.file >= 0) disk_.close(open.file);
        open = Handle{};
    }
}

size_t DosFiles::openHandles() const {
    size_t count = 0;
    for (const Handle& open : handles_)
        if (open.file >= 0) ++count;
    return count;
}

DosFiles::Handle* DosFiles::handle(uint16_t number) {
    // The range tests come first to keep the index in bounds. Slots 0 to 4 exist in the array but
    // are never filled.
    if (number < FirstHandle || number >= HandleLimit || handles_[number].file < 0) return nullptr;
    return &handles_[number];
}

int DosFiles::freeHandle() const {
    for (uint16_t number = FirstHandle; number < HandleLimit; ++number)
        if (handles_[number].file < 0) return number;
    return -1;
}

}  // namespace quil::pc
