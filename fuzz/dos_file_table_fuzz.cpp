// The PC's DOS file services over the Linux host's disk, in a scratch directory, against a model
// of DOS: a sequence of open, create, read, write, seek and close calls on
// a few names (in mixed case, with both separators, a drive, a directory, a
// missing directory, a file used as a directory, the empty name) and on any
// handle. Every answer, every byte read, and at the end every file on disk
// must be what DOS would give, with one change the Linux host makes: a
// created file takes its name only when it is closed (until then the name
// keeps what it had), and one never closed is dropped.
#include <fuzzer/FuzzedDataProvider.h>

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "linux/posix_disk.h"
#include "pc/dos_files.h"

namespace {

using quil::DosAnswer;
using quil::fuzz::check;

// A name as the program passes it, and what it means: a file (its key: the
// upper-cased path), a directory, or an error met on the way.
struct DosName {
    const char* name;
    const char* key;       // null when it names no file
    uint16_t lookupError;  // for names without a key
};

// clang-format off
constexpr DosName Names[] = {
    {"QUIL.SET", "QUIL.SET", 0},   {"quil.set", "QUIL.SET", 0}, {"Quil.Bin", "QUIL.BIN", 0},
    {"C:QUIL.BIN", "QUIL.BIN", 0}, {"sub\\a.dat", "SUB/A.DAT", 0}, {"SUB/A.DAT", "SUB/A.DAT", 0},
    {"./Sub//B", "SUB/B", 0},      {"NODIR\\X", nullptr, 3},    {"SUB", nullptr, 5},
    {"sub\\", nullptr, 5},         {"QUIL.SET\\X", nullptr, 3}, {"QUIL.SET\\", nullptr, 3},
    {"", nullptr, 2},
};
// clang-format on

using Contents = std::shared_ptr<std::vector<uint8_t>>;

struct ModelHandle {
    Contents contents;
    uint8_t access;
    std::string createdName;  // a created file: the name it takes on close
    uint32_t position = 0;
};

class DosModel {
public:
    std::map<std::string, Contents> files;
    std::array<std::optional<ModelHandle>, 20> handles;

    int freeHandle() const {
        for (int h = 5; h < 20; ++h)
            if (!handles[size_t(h)]) return h;
        return -1;
    }
    ModelHandle* handle(uint16_t h) { return h >= 5 && h < 20 && handles[h] ? &*handles[h] : nullptr; }

    DosAnswer open(const DosName& name, uint8_t mode) {
        uint8_t access = mode & 7;
        if (access > 2) return {true, 12};
        int h = freeHandle();
        if (h < 0) return {true, 4};
        if (!name.key) return {true, name.lookupError};
        if (!files.count(name.key)) return {true, 2};
        handles[size_t(h)] = ModelHandle{files[name.key], access, ""};
        return {false, uint16_t(h)};
    }
    DosAnswer create(const DosName& name) {
        int h = freeHandle();
        if (h < 0) return {true, 4};
        if (name.name[0] == '\0') return {true, 3};  // creating nothing: no such path
        if (!name.key) return {true, name.lookupError};
        handles[size_t(h)] = ModelHandle{std::make_shared<std::vector<uint8_t>>(), 2, name.key};
        return {false, uint16_t(h)};
    }
    DosAnswer read(uint16_t h, uint16_t count, std::vector<uint8_t>& bytes) {
        ModelHandle* file = handle(h);
        if (!file) return {true, 6};
        if (file->access == 1) return {true, 5};
        const std::vector<uint8_t>& content = *file->contents;
        size_t start = std::min<size_t>(file->position, content.size());
        size_t end = std::min<size_t>(start + count, content.size());
        bytes.assign(content.begin() + long(start), content.begin() + long(end));
        file->position += uint32_t(bytes.size());
        return {false, uint16_t(bytes.size())};
    }
    DosAnswer write(uint16_t h, const std::vector<uint8_t>& bytes) {
        ModelHandle* file = handle(h);
        if (!file) return {true, 6};
        if (file->access == 0) return {true, 5};
        std::vector<uint8_t>& content = *file->contents;
        if (bytes.empty()) {
            content.resize(file->position, 0);
            return {false, 0};
        }
        if (content.size() < file->position + bytes.size()) content.resize(file->position + bytes.size(), 0);
        std::copy(bytes.begin(), bytes.end(), content.begin() + long(file->position));
        file->position += uint32_t(bytes.size());
        return {false, uint16_t(bytes.size())};
    }
    DosAnswer seek(uint16_t h, uint32_t offset) {
        ModelHandle* file = handle(h);
        if (!file) return {true, 6};
        file->position = offset;
        return {false, uint16_t(offset & 0xFFFF)};
    }
    DosAnswer close(uint16_t h) {
        ModelHandle* file = handle(h);
        if (!file) return {true, 6};
        if (!file->createdName.empty()) files[file->createdName] = file->contents;
        handles[h].reset();
        return {false, 0};
    }
};

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return text;
}

// The files on disk, by upper-cased path (the scratch directory holds only
// files and the one directory Sub).
std::map<std::string, std::vector<uint8_t>> filesOnDisk() {
    std::map<std::string, std::vector<uint8_t>> found;
    for (const char* directory : {".", "Sub"}) {
        DIR* listing = opendir(directory);
        check(listing != nullptr, "the scratch directory cannot be listed");
        while (const dirent* entry = readdir(listing)) {
            std::string path = std::string(directory) + "/" + entry->d_name;
            struct stat info;
            check(std::strstr(entry->d_name, ".quil-new") == nullptr, "a temporary file was left behind");
            if (entry->d_name[0] == '.' || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
            std::vector<uint8_t> bytes(size_t(info.st_size));
            FILE* file = std::fopen(path.c_str(), "rb");
            check(file != nullptr && std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size(),
                  "a scratch file cannot be read back");
            std::fclose(file);
            std::string key =
                upper(directory[0] == '.' ? std::string(entry->d_name) : "SUB/" + std::string(entry->d_name));
            found[key] = bytes;
        }
        closedir(listing);
    }
    return found;
}

void emptyScratchDirectory() {
    for (const char* directory : {".", "Sub"}) {
        DIR* listing = opendir(directory);
        while (const dirent* entry = listing ? readdir(listing) : nullptr) {
            std::string path = std::string(directory) + "/" + entry->d_name;
            struct stat info;
            if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
        }
        if (listing) closedir(listing);
    }
}

void enterScratchDirectory() {
    static bool entered = false;
    if (entered) return;
    char scratch[] = "/tmp/quil-dos-fuzz-XXXXXX";
    check(mkdtemp(scratch) != nullptr && chdir(scratch) == 0 && mkdir("Sub", 0777) == 0, "no scratch directory");
    entered = true;
}

void expectSame(const DosAnswer& actual, const DosAnswer& expected, const char* what) {
    if (actual.failed != expected.failed || actual.value != expected.value) {
        std::fprintf(stderr, "%s: got %d/%u, DOS gives %d/%u\n", what, actual.failed, actual.value, expected.failed,
                     expected.value);
        quil::fuzz::fail("an answer differs from DOS");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterScratchDirectory();
    emptyScratchDirectory();
    FuzzedDataProvider in(data, size);
    DosModel model;
    {
        quil::host::PosixDisk disk;
        quil::pc::DosFiles table{disk};
        while (in.remaining_bytes() > 0) {
            uint8_t call = in.ConsumeIntegralInRange<uint8_t>(0, 5);
            const DosName& name = in.PickValueInArray(Names);
            uint16_t handle = in.ConsumeIntegralInRange<uint16_t>(3, 21);
            switch (call) {
            case 0: {
                uint8_t mode = in.ConsumeIntegral<uint8_t>();
                expectSame(table.open(name.name, mode), model.open(name, mode), "open");
                break;
            }
            case 1: expectSame(table.create(name.name, 0), model.create(name), "create"); break;
            case 2: {
                uint16_t count = in.ConsumeIntegralInRange<uint16_t>(0, 20000);
                std::vector<uint8_t> buffer(count ? count : 1), expected;
                DosAnswer answer = table.read(handle, buffer.data(), count);
                expectSame(answer, model.read(handle, count, expected), "read");
                if (!answer.failed)
                    check(std::equal(expected.begin(), expected.end(), buffer.begin()),
                          "bytes read differ from the file");
                break;
            }
            case 3: {
                uint16_t count = in.ConsumeIntegralInRange<uint16_t>(0, 20000);
                std::vector<uint8_t> bytes(count, in.ConsumeIntegral<uint8_t>());
                for (size_t i = 0; i < bytes.size(); i += 7) bytes[i] = uint8_t(i);
                expectSame(table.write(handle, bytes.data(), count), model.write(handle, bytes), "write");
                break;
            }
            case 4: {
                uint32_t offset = in.ConsumeIntegralInRange<uint32_t>(0, 70000);
                expectSame(table.seek(handle, offset), model.seek(handle, offset), "seek");
                break;
            }
            default: expectSame(table.close(handle), model.close(handle), "close"); break;
            }
            size_t open = 0;
            for (const auto& h : model.handles) open += h.has_value();
            check(table.openHandles() == open, "open handles differ from DOS");
        }
    }
    std::map<std::string, std::vector<uint8_t>> expected;
    for (const auto& file : model.files) expected[file.first] = *file.second;
    check(filesOnDisk() == expected, "the files on disk differ from what DOS would hold");
    return 0;
}
