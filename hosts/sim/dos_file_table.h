#pragma once
// The DOS file table of the simulated PC: a tree of directories and files in
// memory, and the handles open on them, with DOS semantics.
//
// - Names are looked up one path component at a time, case-insensitively;
//   "/" and "\" both separate components, a leading drive ("C:") is ignored,
//   "." stays and ".." goes up. The root directory always exists.
// - A missing directory on the way is error 3, a missing file error 2, a
//   directory named where a file is wanted error 5.
// - Handles count from 5 (0 to 4 are the standard devices) up to 19, so at
//   most 15 files are open at once; one more is error 4. Any other handle is
//   error 6. The lowest free handle is handed out first, as DOS does.
// - All files together hold at most `capacity` bytes: a write that would
//   pass it writes what fits and reports the short count, without an error.
//   A write of 0 bytes sets the file's length to the position, as in DOS.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace quil::sim {

class DosFileTable {
public:
    static constexpr uint16_t FirstHandle = 5;
    static constexpr uint16_t HandleLimit = 20;  // handles 5..19
    static constexpr uint16_t AttributeReadOnly = 0x01;

    DosFileTable();

    // --- what tests set up and inspect ---
    void putFile(const std::string& name, const std::vector<uint8_t>& bytes);
    bool hasFile(const std::string& name) const;
    bool hasDirectory(const std::string& name) const;
    std::vector<uint8_t> file(const std::string& name) const;  // empty when missing
    void removeFile(const std::string& name);
    void makeDirectory(const std::string& name);
    void setReadOnly(const std::string& name, bool readOnly);
    void setCapacity(size_t bytes) { capacity_ = bytes; }
    size_t capacity() const { return capacity_; }
    size_t bytesUsed() const;
    size_t openHandles() const;
    std::vector<std::string> fileNames() const;  // upper-cased, "\" separated

    // --- the DOS services ---
    DosAnswer open(const char* name, uint8_t accessMode);
    DosAnswer create(const char* name, uint16_t attributes);
    DosAnswer read(uint16_t handle, uint8_t* buffer, uint16_t count);
    DosAnswer write(uint16_t handle, const uint8_t* buffer, uint16_t count);
    DosAnswer seek(uint16_t handle, uint32_t offset);
    DosAnswer close(uint16_t handle);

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
        uint8_t accessMode = 0;
    };
    // A name resolved to its key in the table, or the DOS error on the way.
    struct Resolved {
        uint16_t error = 0;
        std::string key;
        bool isRoot = false;
    };

    Resolved resolve(const std::string& name) const;
    const Node* find(const std::string& key) const;
    void makeParents(const std::string& key);
    OpenFile* openFile(uint16_t handle);
    DosAnswer newHandle(std::shared_ptr<FileData> data, uint8_t accessMode);
    uint32_t writableEnd(const FileData& data) const;

    std::map<std::string, Node> nodes_;  // key "" is the root
    std::array<std::optional<OpenFile>, HandleLimit> handles_;
    size_t capacity_ = size_t(-1);
};

}  // namespace quil::sim
