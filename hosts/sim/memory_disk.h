#pragma once
// The simulated PC's disk: a tree of directories and files in memory, for
// the DOS file services of the imitated PC (pc/dos_files.h), with what
// tests need around it: files put in and read back, a disk that fills up,
// DOS calls failed on purpose, and every call counted.
//
// - Names are found one component at a time whatever their case; "." stays
//   and ".." goes up (above the root: error 3). A name from the root and one
//   without are the same: the root is the current directory. A name that
//   ends in a separator must be a directory.
// - All files together hold at most `capacity` bytes: a write that would
//   pass it writes what fits and reports the short count.
// - A read-only file refuses opens for writing and creates (error 5).
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pc/disk_backend.h"

namespace quil::sim {

using pc::DosCall;

struct DosCallCounts {
    unsigned open = 0, create = 0, read = 0, write = 0, seek = 0, close = 0;
};

class MemoryDisk final : public pc::DiskBackend {
public:
    MemoryDisk();

    // --- what tests set up and inspect ("/" or "\" separated names) ---
    // putFile and makeDirectory make any missing directories on the way;
    // putFile onto an open file changes what its handles read.
    void putFile(const std::string& name, const std::vector<uint8_t>& bytes);
    bool hasFile(const std::string& name) const;
    bool hasDirectory(const std::string& name) const;
    std::vector<uint8_t> file(const std::string& name) const;  // empty when missing
    void removeFile(const std::string& name);
    void makeDirectory(const std::string& name);
    void setReadOnly(const std::string& name, bool readOnly);
    void setCapacity(size_t bytes) { capacity_ = bytes; }
    size_t bytesUsed() const;
    std::vector<std::string> fileNames() const;  // upper-cased, "\" separated, in order

    // The next DOS call of this kind (after `skip` successful ones) fails
    // with `code`. Injections of one kind are queued: each counts its `skip`
    // from the moment the one before it has fired.
    void failCall(DosCall call, uint16_t code, unsigned skip = 0);
    const DosCallCounts& counts() const { return counts_; }
    void resetCounts() { counts_ = {}; }

    // --- the backend ---
    pc::DiskEntry find(const pc::DosPath& path) override;
    pc::DiskFile open(const pc::DiskEntry& entry, uint8_t access) override;
    pc::DiskFile create(const pc::DiskEntry& entry, bool readOnly) override;
    pc::DiskCount read(int file, uint8_t* buffer, uint16_t count) override;
    pc::DiskCount write(int file, const uint8_t* buffer, uint16_t count) override;
    uint16_t seek(int file, uint32_t offset) override;
    uint16_t truncate(int file) override;
    uint16_t close(int file) override;
    bool refuseCall(DosCall call, uint16_t& code) override;
    void callAnswered(DosCall call, const DosAnswer& answer) override;

private:
    struct FileData {
        std::vector<uint8_t> bytes;
        bool readOnly = false;
    };
    struct Node {
        bool directory = false;
        std::shared_ptr<FileData> data;  // files only
    };
    struct OpenFile {
        std::shared_ptr<FileData> data;
        uint32_t position = 0;
    };
    struct Injection {
        uint16_t code;
        unsigned skip;
    };

    pc::DiskEntry findEntry(const pc::DosPath& path) const;
    std::string keyOf(const std::string& name) const;  // a test's name, without lookup
    const Node* node(const std::string& key) const;
    const Node* nodeNamed(const std::string& name) const;
    void makeParents(const std::string& key);
    pc::DiskFile adopt(std::shared_ptr<FileData> data);
    OpenFile* openFile(int file);
    uint32_t writableEnd(const FileData& data) const;
    unsigned& count(DosCall call);

    std::map<std::string, Node> nodes_;  // key "" is the root
    std::vector<OpenFile> open_;         // by file number; a free one has no data
    size_t capacity_ = size_t(-1);
    std::array<std::deque<Injection>, size_t(DosCall::Count)> injections_;
    DosCallCounts counts_;
};

}  // namespace quil::sim
