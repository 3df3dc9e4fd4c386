/*
 * Gives a test a place of its own on the real file system and, when needed, a working directory
 * inside it. One class makes a uniquely named directory on construction and deletes the whole tree
 * on destruction; its helpers take names relative to that directory. The other switches the
 * process's current directory and restores it. When both are used, declare the scratch directory
 * first: destruction runs in reverse, so the process leaves the directory before it is deleted.
 */
#pragma once
// A temporary directory of a test's own (removed with everything in it at
// the end), and a guard that makes it the current directory for a while.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quil::test {

class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quil-linux-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, hence the writable buffer. A constructor cannot
        // use gtest's fatal assertions, so a failure is only recorded here.
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        // A test may have taken away its own rights to the directory; without them the removal
        // could not list or delete the entries. The error_code overloads report failures without
        // throwing from a destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    void putFile(const std::string& name, const std::string& bytes) const {
        std::filesystem::path file = std::filesystem::path(path_) / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void putFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
        putFile(name, std::string(bytes.begin(), bytes.end()));
    }
    void makeDirectory(const std::string& name) const {
        std::filesystem::create_directories(std::filesystem::path(path_) / name);
    }
    // A missing file reads as an empty string, just like an empty one; exists() tells them apart.
    std::string file(const std::string& name) const {
        std::ifstream in(std::filesystem::path(path_) / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(std::filesystem::path(path_) / name); }
    // The names in the directory itself, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    std::string path_;
};

// Makes `directory` the current directory until the guard goes.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string& directory) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~CurrentDirectory() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

}  // namespace quil::test
