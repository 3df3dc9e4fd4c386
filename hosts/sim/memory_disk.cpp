/*
 * Keeps the tree in one flat map whose key is the upper-cased path from the root, so directories
 * hold no lists of children. A name goes through findEntry to a key, open or create turns the key
 * into a file number, and read, write, seek, truncate and close work on that number. The map and
 * the open files share the contents, so a change through either shows in both, and a removed file
 * stays readable through numbers already open.
 */
#include "sim/memory_disk.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quil::sim {

namespace {

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

std::string parentKey(const std::string& key) {
    size_t cut = key.rfind('\\');
    return cut == std::string::npos ? std::string() : key.substr(0, cut);
}

// The root's key is empty and gets no separator, so its child A has the key A.
std::string joinKey(const std::string& parent, const std::string& component) {
    return parent.empty() ? component : parent + '\\' + component;
}

pc::DiskEntry pathNotFound() {
    pc::DiskEntry entry;
    entry.error = DosErrorPathNotFound;
    return entry;
}

}  // namespace

// The root exists from the start, so a path without components finds a directory. A node is either
// a directory without data or a file with data; code that reaches through data relies on this.
MemoryDisk::MemoryDisk() { nodes_[""] = Node{true, nullptr}; }

// --- finding names ---

// Walks the name from the root. Every component but the last must name an
// existing directory; the last may name anything or nothing.
pc::DiskEntry MemoryDisk::findEntry(const pc::DosPath& path) const {
    std::string key;
    const auto& parts = path.components;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string part = upper(parts[i]);
        bool last = i + 1 == parts.size();
        // Going up is text work on the key: for A\..\B it runs A, empty, B. A must still be an
        // existing directory, since the check below has run for it by then.
        if (part == "..") {
            if (key.empty()) return pathNotFound();
            key = parentKey(key);
        } else if (part != ".") {
            key = joinKey(key, part);
        }
        const Node* found = node(key);
        if (!last && (!found || !found->directory)) return pathNotFound();
    }
    // An absent last component is no error: exists is false, but where holds its key, which create
    // needs for a new file.
    const Node* found = node(key);
    if (path.directoryWanted && (!found || !found->directory)) return pathNotFound();
    pc::DiskEntry entry;
    entry.exists = found != nullptr;
    entry.directory = found && found->directory;
    entry.where = key;
    return entry;
}

pc::DiskEntry MemoryDisk::find(const pc::DosPath& path) { return findEntry(path); }

// Builds the key from the components alone, so putFile and makeDirectory can name places that do
// not exist yet; findEntry would refuse a missing directory on the way.
std::string MemoryDisk::keyOf(const std::string& name) const {
    std::string key;
    for (const std::string& part : pc::parseDosPath(name.c_str()).components) key = joinKey(key, upper(part));
    return key;
}

const MemoryDisk::Node* MemoryDisk::node(const std::string& key) const {
    auto it = nodes_.find(key);
    return it == nodes_.end() ? nullptr : &it->second;
}

const MemoryDisk::Node* MemoryDisk::nodeNamed(const std::string& name) const {
    pc::DiskEntry entry = findEntry(pc::parseDosPath(name.c_str()));
    return entry.error || !entry.exists ? nullptr : node(entry.where);
}

void MemoryDisk::makeParents(const std::string& key) {
    std::string parent = parentKey(key);
    if (parent.empty()) return;
    // Works from the top down: for A\B\C.TXT it makes A, then A\B. Directories made before a file
    // in the way throws remain.
    makeParents(parent);
    Node& found = nodes_[parent];
    if (found.data) throw std::invalid_argument("sim: a file is in the way of directory " + parent);
    found.directory = true;
}

// --- set-up and inspection ---

void MemoryDisk::putFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string key = keyOf(name);
    if (key.empty()) throw std::invalid_argument("sim: putFile needs a file name");
    makeParents(key);
    Node& found = nodes_[key];
    if (found.directory) throw std::invalid_argument("sim: putFile onto directory " + key);
    // Replacing the bytes inside the shared FileData keeps its read-only flag. The capacity is not
    // consulted, so set-up may overfill the disk; writableEnd then leaves no room to grow.
    if (found.data)
        found.data->bytes = bytes;  // open handles see the new contents
    else
        found.data = std::make_shared<FileData>(FileData{bytes, false});
}

bool MemoryDisk::hasFile(const std::string& name) const {
    const Node* found = nodeNamed(name);
    return found && !found->directory;
}

bool MemoryDisk::hasDirectory(const std::string& name) const {
    const Node* found = nodeNamed(name);
    return found && found->directory;
}

std::vector<uint8_t> MemoryDisk::file(const std::string& name) const {
    const Node* found = nodeNamed(name);
    return found && !found->directory ? found->data->bytes : std::vector<uint8_t>{};
}

void MemoryDisk::removeFile(const std::string& name) {
    pc::DiskEntry entry = findEntry(pc::parseDosPath(name.c_str()));
    if (entry.exists && !entry.directory) nodes_.erase(entry.where);
}

void MemoryDisk::makeDirectory(const std::string& name) {
    std::string key = keyOf(name);
    if (key.empty()) return;
    makeParents(key);
    Node& found = nodes_[key];
    if (found.data) throw std::invalid_argument("sim: a file is in the way of directory " + key);
    found.directory = true;
}

void MemoryDisk::setReadOnly(const std::string& name, bool readOnly) {
    const Node* found = nodeNamed(name);
    if (!found || found->directory) throw std::invalid_argument("sim: setReadOnly of a missing file " + name);
    found->data->readOnly = readOnly;
}

size_t MemoryDisk::bytesUsed() const {
    size_t total = 0;
    for (const auto& [key, found] : nodes_)
        if (found.data) total += found.data->bytes.size();
    return total;
}

std::vector<std::string> MemoryDisk::fileNames() const {
    std::vector<std::string> names;
    for (const auto& [key, found] : nodes_)
        if (!found.directory) names.push_back(key);
    return names;
}

// --- failures and counts ---

void MemoryDisk::failCall(DosCall call, uint16_t code, unsigned skip) {
    if (call >= DosCall::Count) throw std::invalid_argument("sim: failCall of no DOS call");
    injections_[size_t(call)].push_back({code, skip});
}

unsigned& MemoryDisk::count(DosCall call) {
    switch (call) {
    case DosCall::Open: return counts_.open;
    case DosCall::Create: return counts_.create;
    case DosCall::Read: return counts_.read;
    case DosCall::Write: return counts_.write;
    case DosCall::Seek: return counts_.seek;
    default: return counts_.close;
    }
}

bool MemoryDisk::refuseCall(DosCall call, uint16_t& code) {
    // Refused calls are counted as well. A skip above 0 is left alone here, because the call may
    // still fail for another reason; callAnswered lowers it on success. With skip 2, two successes
    // take it to 1 and 0, and the next call is refused.
    ++count(call);
    auto& queue = injections_[size_t(call)];
    if (queue.empty() || queue.front().skip > 0) return false;
    code = queue.front().code;
    queue.pop_front();
    return true;
}

void MemoryDisk::callAnswered(DosCall call, const DosAnswer& answer) {
    auto& queue = injections_[size_t(call)];
    if (!answer.failed && !queue.empty() && queue.front().skip > 0) --queue.front().skip;
}

// --- the backend ---

pc::DiskFile MemoryDisk::adopt(std::shared_ptr<FileData> data) {
    // The lowest free number is reused. Growing open_ can move its elements, so a pointer from
    // openFile must not be kept across this call.
    size_t number = 0;
    while (number < open_.size() && open_[number].data) ++number;
    if (number == open_.size()) open_.emplace_back();
    open_[number] = OpenFile{std::move(data), 0};
    return {0, int(number)};
}

MemoryDisk::OpenFile* MemoryDisk::openFile(int file) {
    if (file < 0 || size_t(file) >= open_.size() || !open_[size_t(file)].data) return nullptr;
    return &open_[size_t(file)];
}

pc::DiskFile MemoryDisk::open(const pc::DiskEntry& entry, uint8_t access) {
    const Node* found = node(entry.where);
    if (!found || found->directory) return {DosErrorFileNotFound, -1};
    // The flag is tested here and in create, not in write, so setting it later leaves numbers
    // already open writable.
    if (access != DosAccessReadOnly && found->data->readOnly) return {DosErrorAccessDenied, -1};
    return adopt(found->data);
}

pc::DiskFile MemoryDisk::create(const pc::DiskEntry& entry, bool readOnly) {
    if (entry.where.empty()) return {DosErrorAccessDenied, -1};
    auto it = nodes_.find(entry.where);
    std::shared_ptr<FileData> data;
    if (it != nodes_.end()) {
        if (it->second.directory || it->second.data->readOnly) return {DosErrorAccessDenied, -1};
        data = it->second.data;
    } else {
        data = std::make_shared<FileData>();
    }
    data->bytes.clear();  // other handles on the file see it emptied too
    data->readOnly = readOnly;
    nodes_[entry.where] = Node{false, data};
    return adopt(data);
}

pc::DiskCount MemoryDisk::read(int file, uint8_t* buffer, uint16_t count) {
    OpenFile* open = openFile(file);
    if (!open) return {DosErrorInvalidHandle, 0};
    const std::vector<uint8_t>& bytes = open->data->bytes;
    // A seek may have left the position past the end, where the subtraction would wrap; the read
    // then succeeds with 0 bytes.
    size_t available = open->position < bytes.size() ? bytes.size() - open->position : 0;
    uint16_t done = uint16_t(std::min<size_t>(count, available));
    if (done) std::memcpy(buffer, bytes.data() + open->position, done);
    open->position += done;
    return {0, done};
}

// The file may grow up to the point where the disk is full.
uint32_t MemoryDisk::writableEnd(const FileData& data) const {
    // The used bytes include this file, so its own size is added back below. With capacity 100,
    // this file at 30 and the others at 50, room is 20 and the file may reach 50.
    size_t used = bytesUsed();
    size_t room = capacity_ > used ? capacity_ - used : 0;
    uint64_t end = uint64_t(data.bytes.size()) + room;
    return uint32_t(std::min<uint64_t>(end, 0xFFFFFFFFu));
}

pc::DiskCount MemoryDisk::write(int file, const uint8_t* buffer, uint16_t count) {
    OpenFile* open = openFile(file);
    if (!open) return {DosErrorInvalidHandle, 0};
    std::vector<uint8_t>& bytes = open->data->bytes;
    uint32_t end = writableEnd(*open->data);
    uint32_t position = open->position;
    // With position 45 and end 50, a count of 10 becomes 5. At or past the end nothing is written,
    // the length stays, and the error is still 0.
    uint16_t done = position >= end ? 0 : uint16_t(std::min<uint32_t>(count, end - position));
    if (done == 0) return {0, 0};
    // After a seek past the end, resize fills the gap with zeros.
    if (bytes.size() < size_t(position) + done) bytes.resize(size_t(position) + done);
    std::memcpy(bytes.data() + position, buffer, done);
    open->position = position + done;
    return {0, done};
}

uint16_t MemoryDisk::seek(int file, uint32_t offset) {
    OpenFile* open = openFile(file);
    if (!open) return DosErrorInvalidHandle;
    open->position = offset;
    return 0;
}

uint16_t MemoryDisk::truncate(int file) {
    OpenFile* open = openFile(file);
    if (!open) return DosErrorInvalidHandle;
    std::vector<uint8_t>& bytes = open->data->bytes;
    uint32_t end = writableEnd(*open->data);
    // Sets the length to the position. Shrinking always works; growing adds zeros and stops where
    // the disk is full, still answering 0.
    bytes.resize(std::min(open->position, std::max<uint32_t>(end, uint32_t(bytes.size()))));
    return 0;
}

// Clearing the slot frees the number for adopt; open_ does not shrink, so the other numbers stay
// valid.
uint16_t MemoryDisk::close(int file) {
    OpenFile* open = openFile(file);
    if (!open) return DosErrorInvalidHandle;
    *open = OpenFile{};
    return 0;
}

}  // namespace quil::sim
