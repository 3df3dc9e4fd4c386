/*
 * Imitates the DOS file services over a tree held in memory as one flat map from full upper-case
 * path to node, the empty key being the root. A name is turned into such a key and looked up; open
 * and create then tie the file's shared contents to a position and an access mode in a handle
 * slot, through which the later calls work. Because contents are shared, handles on the same file
 * see each other's writes. The DOS services report errors in their answers, while set-up calls
 * throw when a name cannot be used.
 */
#include "sim/dos_file_table.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quil::sim {

namespace {

DosAnswer success(uint16_t value) { return {false, value}; }
DosAnswer failure(uint16_t code) { return {true, code}; }

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Drops a drive prefix and empty parts, so c:\Dir//a.txt and DIR\A.TXT both give DIR and A.TXT. A
// leading separator makes no difference either: names count from the root.
std::vector<std::string> splitComponents(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = (name.size() >= 2 && name[1] == ':') ? 2 : 0;
    std::string part;
    for (size_t i = start; i < name.size(); ++i) {
        if (isSeparator(name[i])) {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += upper(name[i]);
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// A key without a separator lies directly in the root, hence the empty answer.
std::string parentKey(const std::string& key) {
    size_t cut = key.rfind('\\');
    return cut == std::string::npos ? std::string() : key.substr(0, cut);
}

std::string joinKey(const std::string& parent, const std::string& component) {
    return parent.empty() ? component : parent + '\\' + component;
}

}  // namespace

// The root needs a node of its own, so that a name which resolves to the empty key finds a
// directory.
DosFileTable::DosFileTable() { nodes_[""] = Node{true, nullptr}; }

// Walks the name from the root. Every component but the last must name an
// existing directory; the last may name anything or nothing.
DosFileTable::Resolved DosFileTable::resolve(const std::string& name) const {
    std::vector<std::string> parts = splitComponents(name);
    Resolved result;
    std::string key;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        bool last = i + 1 == parts.size();
        if (part == ".")
            continue;
        if (part == "..") {
            // Nothing lies above the root, so going up from it is an error instead of staying
            // there.
            if (key.empty()) {
                result.error = DosErrorPathNotFound;
                return result;
            }
            // The directory being left was checked when it was entered: SUB\..\A.TXT resolves to
            // A.TXT only if SUB exists.
            key = parentKey(key);
            continue;
        }
        key = joinKey(key, part);
        if (!last) {
            const Node* node = find(key);
            if (!node || !node->directory) {
                result.error = DosErrorPathNotFound;
                return result;
            }
        }
    }
    result.key = key;
    result.isRoot = key.empty();
    return result;
}

const DosFileTable::Node* DosFileTable::find(const std::string& key) const {
    auto it = nodes_.find(key);
    return it == nodes_.end() ? nullptr : &it->second;
}

void DosFileTable::makeParents(const std::string& key) {
    std::string parent = parentKey(key);
    if (parent.empty())
        return;
    // Works from the top down: for DIR\SUB\A.TXT it makes DIR, then DIR\SUB. A file in the way
    // high up is thus found before anything below it is made.
    makeParents(parent);
    Node& node = nodes_[parent];
    if (node.data)
        throw std::invalid_argument("sim: a file is in the way of directory " + parent);
    node.directory = true;
}

// --- set-up and inspection ---

void DosFileTable::putFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    // Joined without resolve, which would refuse directories that are still to be made. The parts
    // . and .. therefore have no special meaning here.
    std::string key;
    for (const std::string& part : splitComponents(name))
        key = joinKey(key, part);
    if (key.empty())
        throw std::invalid_argument("sim: putFile needs a file name");
    makeParents(key);
    Node& node = nodes_[key];
    if (node.directory)
        throw std::invalid_argument("sim: putFile onto directory " + key);
    // An existing file keeps its read-only flag; a new one starts writable. The disk's capacity is
    // not consulted.
    if (node.data)
        node.data->bytes = bytes;  // open handles see the new contents
    else
        node.data = std::make_shared<FileData>(FileData{bytes, false});
}

bool DosFileTable::hasFile(const std::string& name) const {
    Resolved where = resolve(name);
    const Node* node = where.error ? nullptr : find(where.key);
    return node && !node->directory;
}

bool DosFileTable::hasDirectory(const std::string& name) const {
    Resolved where = resolve(name);
    const Node* node = where.error ? nullptr : find(where.key);
    return node && node->directory;
}

// A missing file and an empty one both give an empty vector; hasFile tells them apart.
std::vector<uint8_t> DosFileTable::file(const std::string& name) const {
    Resolved where = resolve(name);
    const Node* node = where.error ? nullptr : find(where.key);
    if (!node || node->directory)
        return {};
    return node->data->bytes;
}

// Only the map entry goes. Open handles share the contents and can still read and write them, but
// bytesUsed no longer counts them.
void DosFileTable::removeFile(const std::string& name) {
    Resolved where = resolve(name);
    const Node* node = where.error ? nullptr : find(where.key);
    if (node && !node->directory)
        nodes_.erase(where.key);
}

void DosFileTable::makeDirectory(const std::string& name) {
    std::string key;
    for (const std::string& part : splitComponents(name))
        key = joinKey(key, part);
    if (key.empty())
        return;
    makeParents(key);
    Node& node = nodes_[key];
    if (node.data)
        throw std::invalid_argument("sim: a file is in the way of directory " + key);
    node.directory = true;
}

void DosFileTable::setReadOnly(const std::string& name, bool readOnly) {
    Resolved where = resolve(name);
    auto it = where.error ? nodes_.end() : nodes_.find(where.key);
    if (it == nodes_.end() || it->second.directory)
        throw std::invalid_argument("sim: setReadOnly of a missing file " + name);
    // Applies to later opens and creates. A handle already open for writing goes on writing, since
    // write looks only at the handle's own access mode.
    it->second.data->readOnly = readOnly;
}

size_t DosFileTable::bytesUsed() const {
    size_t total = 0;
    for (const auto& [key, node] : nodes_)
        if (node.data)
            total += node.data->bytes.size();
    return total;
}

size_t DosFileTable::openHandles() const {
    return size_t(std::count_if(handles_.begin(), handles_.end(), [](const auto& h) { return h.has_value(); }));
}

std::vector<std::string> DosFileTable::fileNames() const {
    std::vector<std::string> names;
    for (const auto& [key, node] : nodes_)
        if (!node.directory)
            names.push_back(key);
    return names;
}

// --- the DOS services ---

DosFileTable::OpenFile* DosFileTable::openFile(uint16_t handle) {
    // The range is tested before the table is indexed. Slots below FirstHandle are never given
    // out, so those numbers are refused as well.
    if (handle < FirstHandle || handle >= HandleLimit || !handles_[handle])
        return nullptr;
    return &*handles_[handle];
}

DosAnswer DosFileTable::newHandle(std::shared_ptr<FileData> data, uint8_t accessMode) {
    // The lowest free number wins, so a closed handle's number is soon used again.
    for (uint16_t handle = FirstHandle; handle < HandleLimit; ++handle) {
        if (!handles_[handle]) {
            handles_[handle] = OpenFile{std::move(data), 0, accessMode};
            return success(handle);
        }
    }
    return failure(DosErrorNoHandles);
}

DosAnswer DosFileTable::open(const char* name, uint8_t accessMode) {
    // Tested before the name, so a bad access mode is reported even when the file does not exist.
    if (accessMode > DosAccessReadWrite)
        return failure(DosErrorInvalidAccess);
    if (*name == '\0')
        return failure(DosErrorFileNotFound);
    Resolved where = resolve(name);
    if (where.error)
        return failure(where.error);
    const Node* node = find(where.key);
    if (!node)
        return failure(DosErrorFileNotFound);
    if (node->directory)
        return failure(DosErrorAccessDenied);
    if (accessMode != DosAccessReadOnly && node->data->readOnly)
        return failure(DosErrorAccessDenied);
    return newHandle(node->data, accessMode);
}

DosAnswer DosFileTable::create(const char* name, uint16_t attributes) {
    if (*name == '\0')
        return failure(DosErrorPathNotFound);
    Resolved where = resolve(name);
    if (where.error)
        return failure(where.error);
    if (where.isRoot)
        return failure(DosErrorAccessDenied);
    auto it = nodes_.find(where.key);
    std::shared_ptr<FileData> data;
    if (it != nodes_.end()) {
        if (it->second.directory || it->second.data->readOnly)
            return failure(DosErrorAccessDenied);
        data = it->second.data;
    } else {
        data = std::make_shared<FileData>();
    }
    // The handle is taken before anything changes: when none is free, an existing file keeps its
    // contents and a new name leaves no node behind.
    DosAnswer answer = newHandle(data, DosAccessReadWrite);
    if (answer.failed)
        return answer;
    data->bytes.clear();  // other handles on the file see it truncated too
    // Binds later opens only; the handle just made stays open for reading and writing.
    data->readOnly = (attributes & AttributeReadOnly) != 0;
    nodes_[where.key] = Node{false, data};
    return answer;
}

DosAnswer DosFileTable::read(uint16_t handle, uint8_t* buffer, uint16_t count) {
    OpenFile* open = openFile(handle);
    if (!open)
        return failure(DosErrorInvalidHandle);
    if (open->accessMode == 1)
        return failure(DosErrorAccessDenied);
    const std::vector<uint8_t>& bytes = open->data->bytes;
    // A seek may have put the position past the end; that gives 0 bytes and success, and keeps the
    // subtraction from wrapping. At position 90 of a 100-byte file, a request for 20 gives 10.
    size_t available = open->position < bytes.size() ? bytes.size() - open->position : 0;
    uint16_t done = uint16_t(std::min<size_t>(count, available));
    if (done)
        std::memcpy(buffer, bytes.data() + open->position, done);
    open->position += done;
    return success(done);
}

// The file may grow up to the point where the disk is full.
uint32_t DosFileTable::writableEnd(const FileData& data) const {
    size_t used = bytesUsed();
    // The space used can exceed the capacity, as putFile does not check it; room is then 0 and the
    // file can be overwritten but not grown. With capacity 1000, 700 used and 200 of that in this
    // file, the end is 200 + 300 = 500.
    size_t room = capacity_ > used ? capacity_ - used : 0;
    uint64_t end = uint64_t(data.bytes.size()) + room;
    return uint32_t(std::min<uint64_t>(end, 0xFFFFFFFFu));
}

DosAnswer DosFileTable::write(uint16_t handle, const uint8_t* buffer, uint16_t count) {
    OpenFile* open = openFile(handle);
    if (!open)
        return failure(DosErrorInvalidHandle);
    if (open->accessMode == DosAccessReadOnly)
        return failure(DosErrorAccessDenied);
    std::vector<uint8_t>& bytes = open->data->bytes;
    uint32_t end = writableEnd(*open->data);
    if (count == 0) {
        // A write of no bytes sets the file's length to the position. With 100 bytes, position 40
        // cuts it to 40; position 5000 with the end at 500 stops at 500 and still answers success.
        bytes.resize(std::min(open->position, std::max<uint32_t>(end, uint32_t(bytes.size()))));
        return success(0);
    }
    uint32_t position = open->position;
    // A full disk shows as a short count and not as an error: at position 495 with the end at 500,
    // a write of 20 stores 5 and answers 5.
    uint16_t done = position >= end ? 0 : uint16_t(std::min<uint32_t>(count, end - position));
    if (done == 0)
        return success(0);
    // After a seek past the end, this also fills the gap before the position with zeros.
    if (bytes.size() < size_t(position) + done)
        bytes.resize(size_t(position) + done);
    std::memcpy(bytes.data() + position, buffer, done);
    open->position = position + done;
    return success(done);
}

DosAnswer DosFileTable::seek(uint16_t handle, uint32_t offset) {
    OpenFile* open = openFile(handle);
    if (!open)
        return failure(DosErrorInvalidHandle);
    // Any offset is taken, even past the end, and the file itself does not grow until a write.
    open->position = offset;
    // The answer has room for the low 16 bits only: 12345h is answered as 2345h, though the full
    // position is kept.
    return success(uint16_t(offset));
}

DosAnswer DosFileTable::close(uint16_t handle) {
    if (!openFile(handle))
        return failure(DosErrorInvalidHandle);
    // Gives up this handle's share of the contents, which are freed here if the file was removed
    // and no other handle holds them.
    handles_[handle].reset();
    return success(0);
}

}  // namespace quil::sim
