// The Linux host's disk, where it goes beyond the DOS file contract
// (tests/pc): host permissions, the case a name keeps, names outside the
// current directory, and a full disk in its three forms.
#include "linux/posix_disk.h"

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "pc/dos_files.h"
#include "private_tmpfs.h"
#include "scratch_directory.h"

namespace quil::host {
namespace {

// Runs pc::DosFiles on top of a PosixDisk and compares the DOS answers with what the Linux file
// system then holds. The fixture's helpers place names in a scratch directory and turn a
// successful answer into a handle for later writes and closes. Tests close a created file before
// looking at its final name, since a new file lives under a temporary name until then. The two
// tests that change process-wide limits or mounts do so in a forked child, which reports back
// through its exit status.
class PosixDiskTest : public ::testing::Test {
protected:
    test::ScratchDirectory scratch;
    // Must stay declared before files, which is built from it: members are initialised in
    // declaration order.
    PosixDisk disk;
    pc::DosFiles files{disk};

    std::string at(const std::string& name) const { return scratch / name; }

    uint16_t openOk(const std::string& name, uint8_t mode = DosAccessReadOnly) {
        DosAnswer answer = files.open(at(name).c_str(), mode);
        EXPECT_FALSE(answer.failed) << name << ": error " << answer.value;
        return answer.value;
    }
    uint16_t createOk(const std::string& name) {
        DosAnswer answer = files.create(at(name).c_str(), 0);
        // ASSERT macros need a void function, so a failure is recorded and the test goes on with
        // the error code in place of a handle.
        EXPECT_FALSE(answer.failed) << name << ": error " << answer.value;
        return answer.value;
    }
    DosAnswer write(uint16_t handle, const std::string& text) {
        // DOS counts are 16 bits, so text may be at most 65535 bytes; a longer length would be cut
        // by the cast.
        return files.write(handle, reinterpret_cast<const uint8_t*>(text.data()), uint16_t(text.size()));
    }
};

TEST_F(PosixDiskTest, AFileWithoutPermissionIsAccessDenied) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root, which ignores file permissions";
    scratch.putFile("locked.bin", "x");
    chmod(at("locked.bin").c_str(), 0);
    // Asking in upper case means the name must first be matched to locked.bin; a failed match
    // would not give access denied.
    DosAnswer answer = files.open(at("LOCKED.BIN").c_str(), DosAccessReadOnly);
    EXPECT_TRUE(answer.failed);
    EXPECT_EQ(answer.value, DosErrorAccessDenied);
}

TEST_F(PosixDiskTest, CreateReusesAnExistingNameInAnotherCase) {
    scratch.putFile("quil.bin", "old contents");
    uint16_t handle = createOk("QUIL.BIN");
    EXPECT_EQ(write(handle, "new").value, 3);
    EXPECT_FALSE(files.close(handle).failed);
    // A single name left after the close rules out both a second file in upper case and a leftover
    // temporary one.
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"quil.bin"});
    EXPECT_EQ(scratch.file("quil.bin"), "new");
}

TEST_F(PosixDiskTest, RelativeNamesAreFoundInsideTheBaseDirectory) {
    scratch.putFile("Work/prog.hex", "hex");
    PosixDisk based(scratch.path() + "/Work");
    pc::DosFiles inside(based);
    DosAnswer opened = inside.open("PROG.HEX", DosAccessReadOnly);
    EXPECT_FALSE(opened.failed) << "error " << opened.value;
    // The .. steps from Work up to the scratch directory, and WORK then has to match Work in spite
    // of its case.
    EXPECT_FALSE(inside.open("..\\WORK\\PROG.HEX", DosAccessReadOnly).failed);
    std::string absolute = scratch / "WORK/PROG.HEX";
    EXPECT_FALSE(inside.open(absolute.c_str(), DosAccessReadOnly).failed);
    // The file is in Work, not one level up, so this fails only if .. really leaves the base
    // directory.
    EXPECT_EQ(inside.open("..\\PROG.HEX", DosAccessReadOnly).value, DosErrorFileNotFound);
}

TEST_F(PosixDiskTest, CreateMakesANewFileWithNormalPermissions) {
    mode_t previous = umask(022);
    uint16_t handle = createOk("QUIL.SET");
    // The mask belongs to the whole process, so it is put back for the tests that follow.
    umask(previous);
    files.close(handle);
    struct stat info;
    ASSERT_EQ(stat(at("QUIL.SET").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(PosixDiskTest, ENOSPCIsAShortWriteWithoutAnError) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full is not available here";
    // On Linux each write to this device fails with ENOSPC, so a full disk needs no mount.
    DosAnswer opened = files.open("/dev/full", DosAccessReadWrite);
    ASSERT_FALSE(opened.failed) << "error " << opened.value;
    DosAnswer answer = write(opened.value, "abc");
    EXPECT_FALSE(answer.failed);
    EXPECT_EQ(answer.value, 0);
}

// Fills a small tmpfs in a child process with a mount namespace of its
// own. Exit status 0: the disk filled with one short write, then writes of
// 0 bytes, never an error, and the counts add up to the file's length;
// 77: no tmpfs could be mounted here; anything else: a fault.
int fillDisk(const std::string& directory) {
    if (!test::mountPrivateTmpfs(directory, "64k")) return test::CannotMount;
    PosixDisk disk;
    pc::DosFiles table{disk};
    std::string name = directory + "/FULL.BIN";
    DosAnswer created = table.create(name.c_str(), 0);
    if (created.failed) return 2;
    constexpr uint16_t blockSize = 5000;  // does not divide the disk, so one write is cut
    std::string block(blockSize, 'x');
    bool shortSeen = false;
    off_t total = 0;
    // Twenty blocks are 100000 bytes, well past the 65536 of the tmpfs. Thirteen whole blocks make
    // 65000, so at most 536 bytes are left for the fourteenth.
    for (int i = 0; i < 20; ++i) {
        DosAnswer answer = table.write(created.value, reinterpret_cast<const uint8_t*>(block.data()), blockSize);
        if (answer.failed) return 3;
        // Tested before shortSeen is set below, so the cut write itself may carry bytes while
        // those after it must return 0.
        if (shortSeen && answer.value != 0) return 4;
        if (answer.value < blockSize) shortSeen = true;
        total += answer.value;
    }
    // Until it is closed the new file is the temporary one beside its name;
    // one that came short is dropped on close.
    struct stat info;
    // Has to come before the close, which removes the temporary file whose length is compared
    // here.
    if (stat(replacementNameFor(name).c_str(), &info) != 0 || info.st_size != total) return 6;
    table.close(created.value);
    if (access(name.c_str(), F_OK) == 0 || access(replacementNameFor(name).c_str(), F_OK) == 0) return 7;
    return shortSeen ? 0 : 5;
}

TEST_F(PosixDiskTest, AFullDiskIsAShortWriteWithoutAnError) {
    scratch.makeDirectory("disk");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit keeps the child from running exit handlers or flushing output buffers it inherited
    // from the test process.
    if (child == 0) _exit(fillDisk(at("disk")));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal stops the test here, as WEXITSTATUS means something only after a
    // normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == test::CannotMount)
        GTEST_SKIP() << "cannot mount a small tmpfs here (no mount namespace); the ENOSPC test covers the mapping";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2 create failed, 3 write failed, 4 bytes after a short write, "
                                         "5 never short, 6 counts differ from the length, 7 a file left after close";
}

TEST_F(PosixDiskTest, AFileSizeLimitIsAShortWriteToo) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ ends the process; when it is ignored, a write at the limit fails with
        // EFBIG instead.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{10000, 10000};
        // Borrows the status for a failed mount, so the parent skips the test instead of failing
        // it.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(test::CannotMount);
        PosixDisk disk;
        pc::DosFiles table{disk};
        DosAnswer created = table.create((scratch / "LIMIT.BIN").c_str(), 0);
        if (created.failed) _exit(2);
        std::string block(8192, 'x');
        auto bytes = reinterpret_cast<const uint8_t*>(block.data());
        DosAnswer first = table.write(created.value, bytes, 8192);
        DosAnswer second = table.write(created.value, bytes, 8192);
        DosAnswer third = table.write(created.value, bytes, 8192);
        // With a limit of 10000 the writes return 8192, then the remaining 1808, then 0, and none
        // may report an error.
        bool ok = !first.failed && first.value == 8192 && !second.failed && second.value == 10000 - 8192 &&
                  !third.failed && third.value == 0;
        _exit(ok ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == test::CannotMount) GTEST_SKIP() << "cannot set a file-size limit here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace quil::host
