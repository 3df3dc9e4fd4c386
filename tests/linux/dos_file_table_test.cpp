// DOS file services over POSIX: error codes, access modes, create over an
// existing name, seek and read, the handle table, and a full disk.
#include "linux/dos_file_table.h"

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

#include "scratch_directory.h"

namespace quil::host {
namespace {

// Each test gets an empty scratch directory and a handle table of its own, so handle numbers start
// afresh. The helpers build host paths under that directory and pass bytes as strings. Members are
// destroyed in reverse order, so the table goes before the directory its files are in.
class DosFileTableTest : public ::testing::Test {
protected:
    test::ScratchDirectory scratch;
    DosFileTable files;

    std::string at(const std::string& name) const { return scratch / name; }

    // A failure is recorded but does not stop the test, and the value returned is then the DOS
    // error code, not a handle.
    uint16_t openOk(const std::string& name, uint8_t mode = DosAccessReadOnly) {
        DosAnswer answer = files.open(at(name).c_str(), mode);
        EXPECT_FALSE(answer.failed) << name << ": error " << answer.value;
        return answer.value;
    }
    uint16_t createOk(const std::string& name) {
        DosAnswer answer = files.create(at(name).c_str(), 0);
        EXPECT_FALSE(answer.failed) << name << ": error " << answer.value;
        return answer.value;
    }
    // The length is cut to 16 bits, so the text must stay below 65536 bytes: exactly 65536 would
    // become a write of 0, which truncates the file.
    DosAnswer write(uint16_t handle, const std::string& text) {
        return files.write(handle, reinterpret_cast<const uint8_t*>(text.data()), uint16_t(text.size()));
    }
    // The buffer shrinks to the count answered, so a short read shows in the comparison. After a
    // failure the value is an error code, not a length, hence the 0.
    std::string read(uint16_t handle, uint16_t count) {
        std::string buffer(count, '\0');
        DosAnswer answer = files.read(handle, reinterpret_cast<uint8_t*>(buffer.data()), count);
        EXPECT_FALSE(answer.failed) << "error " << answer.value;
        buffer.resize(answer.failed ? 0 : answer.value);
        return buffer;
    }
};

// Only a missing last component is "file not found"; a missing directory, or a file used as one,
// is "path not found". Directories are refused under any spelling, with or without a trailing
// separator.
TEST_F(DosFileTableTest, OpenAnswersWithTheDosErrorOfEachProblem) {
    scratch.putFile("prog.hex", "hex");
    scratch.makeDirectory("Sub");
    struct Case {
        const char* name;
        uint16_t code;
    } cases[] = {
        {"MISSING.HEX", DosErrorFileNotFound},
        {"NODIR/PROG.HEX", DosErrorPathNotFound},
        {"NODIR\\DEEPER\\PROG.HEX", DosErrorPathNotFound},
        {"PROG.HEX/INSIDE", DosErrorPathNotFound},
        {"SUB", DosErrorAccessDenied},
        {"sub\\", DosErrorAccessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosAnswer answer = files.open(at(c.name).c_str(), DosAccessReadOnly);
        EXPECT_TRUE(answer.failed);
        EXPECT_EQ(answer.value, c.code);
    }
    // A failed open must not use up a handle.
    EXPECT_EQ(files.openHandles(), 0u);
}

TEST_F(DosFileTableTest, AFileWithoutPermissionIsAccessDenied) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root, which ignores file permissions";
    scratch.putFile("locked.bin", "x");
    // Mode 0 does not hide the name, since the lookup depends on the directory's permissions. The
    // refusal therefore comes from opening the file, and must not turn into "file not found".
    chmod(at("locked.bin").c_str(), 0);
    DosAnswer answer = files.open(at("LOCKED.BIN").c_str(), DosAccessReadOnly);
    EXPECT_TRUE(answer.failed);
    EXPECT_EQ(answer.value, DosErrorAccessDenied);
}

TEST_F(DosFileTableTest, OpenFindsTheFileInAnyCaseAndReadsIt) {
    scratch.putFile("Work/prog.hex", ":00000001FF\n");
    uint16_t handle = openOk("WORK\\PROG.HEX");
    EXPECT_EQ(handle, DosFileTable::FirstHandle);
    // Asking for 100 bytes yields the 12 there are. The next read succeeds with a count of 0,
    // which is how DOS reports the end of a file.
    EXPECT_EQ(read(handle, 100), ":00000001FF\n");
    EXPECT_EQ(read(handle, 100), "");  // end of file
}

TEST_F(DosFileTableTest, AccessModesAreKept) {
    scratch.putFile("data.bin", "abc");
    DosAnswer invalid = files.open(at("DATA.BIN").c_str(), 3);
    EXPECT_TRUE(invalid.failed);
    EXPECT_EQ(invalid.value, DosErrorInvalidAccess);

    uint16_t reading = openOk("DATA.BIN", DosAccessReadOnly | 0x40);  // sharing bits are ignored
    DosAnswer refused = write(reading, "x");
    EXPECT_TRUE(refused.failed);
    EXPECT_EQ(refused.value, DosErrorAccessDenied);

    // Mode 1 is write-only, the mirror image of the handle above.
    uint16_t writing = openOk("DATA.BIN", 1);
    uint8_t byte = 0;
    DosAnswer noRead = files.read(writing, &byte, 1);
    EXPECT_TRUE(noRead.failed);
    EXPECT_EQ(noRead.value, DosErrorAccessDenied);

    // Opening for writing keeps the contents: one byte written at position 0 turns "abc" into
    // "Xbc". That also shows the write-only open before it cut nothing.
    uint16_t both = openOk("DATA.BIN", DosAccessReadWrite);
    EXPECT_FALSE(write(both, "X").failed);
    EXPECT_EQ(scratch.file("data.bin"), "Xbc");
}

// The old contents are longer than the new on purpose: overwriting without truncation would leave
// "new contents" instead of "new". The directory must still hold one name, in its old spelling,
// and both checks wait until the handle is closed.
TEST_F(DosFileTableTest, CreateReusesAnExistingNameInAnotherCase) {
    scratch.putFile("quil.bin", "old contents");
    uint16_t handle = createOk("QUIL.BIN");
    EXPECT_EQ(write(handle, "new").value, 3);
    EXPECT_FALSE(files.close(handle).failed);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"quil.bin"});
    EXPECT_EQ(scratch.file("quil.bin"), "new");
}

TEST_F(DosFileTableTest, CreateMakesANewFileWithNormalPermissions) {
    // The umask belongs to the whole process, so it is set only around the create and put back at
    // once. Permissions of 0666 under umask 022 come out as 0644.
    mode_t previous = umask(022);
    uint16_t handle = createOk("QUIL.SET");
    umask(previous);
    files.close(handle);
    struct stat info;
    ASSERT_EQ(stat(at("QUIL.SET").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// Neither spelling matches "Sub" exactly, so a case-sensitive file system would accept a new file
// beside it. DOS sees one name, so the create has to find the directory and refuse.
TEST_F(DosFileTableTest, CreateRefusesDirectoriesAndMissingPaths) {
    scratch.makeDirectory("Sub");
    struct Case {
        const char* name;
        uint16_t code;
    } cases[] = {
        {"SUB", DosErrorAccessDenied},
        {"sub", DosErrorAccessDenied},
        {"NODIR\\NEW.BIN", DosErrorPathNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosAnswer answer = files.create(at(c.name).c_str(), 0);
        EXPECT_TRUE(answer.failed);
        EXPECT_EQ(answer.value, c.code);
    }
}

TEST_F(DosFileTableTest, SeekMovesTheReadPositionFromTheStart) {
    std::string bytes;
    // Each byte's value equals its offset, so a read from a wrong position cannot pass. After 3
    // bytes read, seeking to 100 must give byte 100, not 103.
    for (int i = 0; i < 256; ++i) bytes += char(i);
    scratch.putFile("image.bin", bytes);
    uint16_t handle = openOk("IMAGE.BIN");
    EXPECT_EQ(read(handle, 3), bytes.substr(0, 3));
    DosAnswer moved = files.seek(handle, 100);
    EXPECT_FALSE(moved.failed);
    EXPECT_EQ(moved.value, 100);
    EXPECT_EQ(read(handle, 10), bytes.substr(100, 10));
    EXPECT_FALSE(files.seek(handle, 1000).failed);  // past the end, as DOS allows
    EXPECT_EQ(read(handle, 10), "");
}

TEST_F(DosFileTableTest, SeekAnswersTheLowWordOfThePosition) {
    uint16_t handle = createOk("BIG.BIN");
    // The position 0x12345 does not fit the 16-bit answer, which keeps 0x2345. The file is still
    // empty, so this too is a seek past the end.
    DosAnswer moved = files.seek(handle, 0x12345);
    EXPECT_FALSE(moved.failed);
    EXPECT_EQ(moved.value, 0x2345);
}

// In DOS a write of 0 bytes sets the file's length to the current position, so it must reach the
// table as a request of its own. At position 4, "0123456789" becomes "0123". The answer 0 is a
// success here, not a full disk.
TEST_F(DosFileTableTest, AWriteOfNothingCutsTheFileAtThePosition) {
    scratch.putFile("cut.bin", "0123456789");
    uint16_t handle = openOk("CUT.BIN", DosAccessReadWrite);
    files.seek(handle, 4);
    DosAnswer answer = write(handle, "");
    EXPECT_FALSE(answer.failed);
    EXPECT_EQ(answer.value, 0);
    files.close(handle);
    EXPECT_EQ(scratch.file("cut.bin"), "0123");
}

TEST_F(DosFileTableTest, HandlesRunFromFiveToNineteen) {
    scratch.putFile("one.bin", "1");
    for (uint16_t expected = DosFileTable::FirstHandle; expected < DosFileTable::HandleLimit; ++expected)
        EXPECT_EQ(openOk("ONE.BIN"), expected);
    DosAnswer full = files.open(at("ONE.BIN").c_str(), DosAccessReadOnly);
    EXPECT_TRUE(full.failed);
    EXPECT_EQ(full.value, DosErrorNoHandles);
    // The table is full at this point, so the next open can succeed only if close really gives the
    // handle back.
    EXPECT_FALSE(files.close(7).failed);
    EXPECT_EQ(openOk("ONE.BIN"), 7);  // the lowest free handle comes first
}

TEST_F(DosFileTableTest, AHandleThatIsNotOpenIsInvalid) {
    uint8_t byte = 0;
    // 0, 1 and 4 lie below the first handle, 5 and 19 are in range but not open, and 20 and 0xFFFF
    // lie beyond the table, where an unchecked index would run past its end.
    for (uint16_t handle : {0, 1, 4, 5, 19, 20, 0xFFFF}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(files.read(handle, &byte, 1).value, DosErrorInvalidHandle);
        EXPECT_EQ(files.write(handle, &byte, 1).value, DosErrorInvalidHandle);
        EXPECT_EQ(files.seek(handle, 0).value, DosErrorInvalidHandle);
        EXPECT_EQ(files.close(handle).value, DosErrorInvalidHandle);
    }
    uint16_t handle = createOk("ONCE.BIN");
    EXPECT_FALSE(files.close(handle).failed);
    EXPECT_TRUE(files.close(handle).failed);
}

// Every write to /dev/full fails with ENOSPC. The DOS caller must see that as success with 0 of 3
// bytes written, and learn of the full disk by comparing counts.
TEST_F(DosFileTableTest, ENOSPCIsAShortWriteWithoutAnError) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full is not available here";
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
constexpr int CannotMount = 77;

// A mount namespace needs privilege. Without it, a user namespace is created in the same call, in
// which the caller becomes root. Returns false where the system permits neither.
bool mountSmallTmpfs(const std::string& directory) {
    if (unshare(CLONE_NEWNS) != 0) {
        // The ids are read before unshare, because inside the new user namespace they stay
        // unmapped until the maps are written.
        uid_t uid = geteuid();
        gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // An unprivileged process may write gid_map only after setgroups is denied, so this order
        // matters. Each temporary stream is flushed and closed at the end of its statement.
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // Makes all mounts private first; with shared propagation the tmpfs would also appear in the
    // parent's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return mount("quil-test", directory.c_str(), "tmpfs", 0, "size=64k") == 0;
}

int fillDisk(const std::string& directory) {
    if (!mountSmallTmpfs(directory)) return CannotMount;
    DosFileTable table;
    std::string name = directory + "/FULL.BIN";
    DosAnswer created = table.create(name.c_str(), 0);
    if (created.failed) return 2;
    constexpr uint16_t blockSize = 5000;  // does not divide the disk, so one write is cut
    std::string block(blockSize, 'x');
    bool shortSeen = false;
    off_t total = 0;
    // Twenty writes ask for 100000 bytes of a 65536-byte disk: 13 whole ones make 65000, the 14th
    // is cut to 536, and the remaining six must answer 0.
    for (int i = 0; i < 20; ++i) {
        DosAnswer answer = table.write(created.value, reinterpret_cast<const uint8_t*>(block.data()), blockSize);
        if (answer.failed) return 3;
        if (shortSeen && answer.value != 0) return 4;
        if (answer.value < blockSize) shortSeen = true;
        total += answer.value;
    }
    // The handle is still open, so a newly created file must already have its final name and full
    // length here.
    struct stat info;
    if (stat(name.c_str(), &info) != 0 || info.st_size != total) return 6;
    return shortSeen ? 0 : 5;
}

TEST_F(DosFileTableTest, AFullDiskIsAShortWriteWithoutAnError) {
    scratch.makeDirectory("disk");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child alone changes namespaces, and the mount disappears with it. _exit skips the
    // destructors and exit handlers copied from the parent, which would otherwise clean up the
    // scratch directory and run the test program's own shutdown.
    if (child == 0) _exit(fillDisk(at("disk")));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == CannotMount)
        GTEST_SKIP() << "cannot mount a small tmpfs here (no mount namespace); the ENOSPC test covers the mapping";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2 create failed, 3 write failed, 4 bytes after a short write, "
                                         "5 never short, 6 counts differ from the length";
}

TEST_F(DosFileTableTest, AFileSizeLimitIsAShortWriteToo) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writing at the limit raises SIGXFSZ, which kills the process by default. Ignored, it
        // leaves write to fail with EFBIG, the error under test.
        signal(SIGXFSZ, SIG_IGN);
        // The hard limit is lowered as well and an unprivileged process cannot raise it again, so
        // this runs in a child. With 10000 bytes allowed, the three writes of 8192 give 8192, 1808
        // and 0.
        rlimit limit{10000, 10000};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(CannotMount);
        DosFileTable table;
        DosAnswer created = table.create((scratch / "LIMIT.BIN").c_str(), 0);
        if (created.failed) _exit(2);
        std::string block(8192, 'x');
        auto bytes = reinterpret_cast<const uint8_t*>(block.data());
        DosAnswer first = table.write(created.value, bytes, 8192);
        DosAnswer second = table.write(created.value, bytes, 8192);
        DosAnswer third = table.write(created.value, bytes, 8192);
        bool ok = !first.failed && first.value == 8192 && !second.failed && second.value == 10000 - 8192 &&
                  !third.failed && third.value == 0;
        _exit(ok ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == CannotMount) GTEST_SKIP() << "cannot set a file-size limit here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace quil::host
