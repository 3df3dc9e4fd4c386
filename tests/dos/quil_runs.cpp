/*
 * Lays out the starting files of a run on a host directory or on the simulated PC, and afterwards
 * finds by name what the run left. Both putFiles overloads take the same list, so one test case
 * can start alike on either side.
 */
#include "dos/quil_runs.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dos/dosbox_run.h"

namespace quil::test {

void putFiles(const std::string& directory, const std::vector<File>& files) {
    for (const File& file : files) {
        const std::filesystem::path path = std::filesystem::path(directory) / file.name;
        // A name must not be empty, since back() needs a last character.
        if (file.name.back() == '/') {
            std::filesystem::create_directories(path);
            continue;
        }
        // "WORK/PROG.HEX" needs WORK to exist, as opening a stream makes no directories.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << file.bytes;
    }
}

void putFiles(sim::SimPc& pc, const std::vector<File>& files) {
    for (const File& file : files) {
        if (file.name.back() == '/')
            pc.makeDirectory(file.name.substr(0, file.name.size() - 1));
        else
            pc.putFile(file.name, file.bytes);
    }
}

std::optional<std::string> fileNamed(const std::string& directory, const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::string found = entry.path().filename().string();
        // Equal lengths are settled first, which keeps found[i] in range below.
        if (found.size() != name.size() || !entry.is_regular_file()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size(); ++i) same = same && toupper(found[i]) == toupper(name[i]);
        if (!same) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return std::nullopt;
}

void pushKeyBytes(sim::SimPc& pc, const std::string& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
        // 00h 4Dh becomes one extended key and uses up both bytes; a 00h at the very end has no
        // scan code and goes in as a plain key.
        if (keys[i] == 0 && i + 1 < keys.size())
            pc.pushExtendedKey(uint8_t(keys[++i]));
        else
            pc.pushKey(uint8_t(keys[i]));
    }
}

bool dosProgramReady(bool screen, std::string& why) {
    if (!dosboxPresent(screen, why)) {
        // dosboxPresent has left the name of the missing tool in `why`, and this completes the
        // sentence.
        why += " is not installed: QUIL.EXE is not run in DOSBox";
        return false;
    }
    if (!std::filesystem::exists(QUIL_DOS_PROGRAM)) {
        why = std::string(QUIL_DOS_PROGRAM) + " is not built (it needs clang and ld.lld)";
        return false;
    }
    return true;
}

}  // namespace quil::test
