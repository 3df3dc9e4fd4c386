#pragma once
// A small tmpfs mounted on `directory` in a mount namespace of the calling
// process's own (a child's, so that the mount goes with it), for tests that
// fill a disk. As root the mount namespace alone does; otherwise a user
// namespace in which the caller is root. False where neither is allowed.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace quil::test {

// Exit status of a child that could not mount one.
inline constexpr int CannotMount = 77;

inline bool mountPrivateTmpfs(const std::string& directory, const std::string& size) {
    if (unshare(CLONE_NEWNS) != 0) {
        uid_t uid = geteuid();
        gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return mount("quil-test", directory.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
}

}  // namespace quil::test
