// The PC's DOS file services, the same contract over both disks: the
// simulated PC's disk in memory and the Linux host's files. What only one
// disk can show (a disk that fills up, injected failures, host
// permissions) is tested after the contract, on that disk alone.
#include "pc/dos_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linux/posix_disk.h"
#include "linux/scratch_directory.h"
#include "sim/memory_disk.h"

namespace quil::pc {
namespace {

// Runs each test twice, once per disk, through a rig that owns the disk and reaches its files
// behind the back of DosFiles. Tests plant and inspect files through the rig, while opens, reads,
// writes and seeks go through DosFiles on the same disk. A DosAnswer carries either a result or,
// when failed is set, an error code in the same value field, so the fixture's helpers check the
// flag first. Differences between the disks enter through ReplacesWhenClosed, makeReadOnly and one
// check of the rig's type.
std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The simulated PC's disk.
class MemoryRig {
public:
    // A created file takes its name (and empties the old one) at once, as in DOS.
    static constexpr bool ReplacesWhenClosed = false;
    sim::MemoryDisk disk;

    void putFile(const std::string& name, const std::string& text) { disk.putFile(name, bytesOf(text)); }
    void makeDirectory(const std::string& name) { disk.makeDirectory(name); }
    // The file's bytes, found whatever the case of the name.
    std::string file(const std::string& name) const {
        // Held in a local so that begin and end belong to the same vector.
        std::vector<uint8_t> bytes = disk.file(name);
        return {bytes.begin(), bytes.end()};
    }
    bool hasFile(const std::string& name) const { return disk.hasFile(name); }
    size_t entries() const { return disk.fileNames().size(); }
    // False where the disk cannot refuse writes to a read-only file.
    bool makeReadOnly(const std::string& name) {
        // The simulated disk applies this flag whoever runs the tests, so the answer is true in
        // every case.
        disk.setReadOnly(name, true);
        return true;
    }
};

// Files in a scratch directory of the host; names given in their own case.
class PosixRig {
public:
    // A created file replaces the old one only when it is complete (closed).
    static constexpr bool ReplacesWhenClosed = true;
    // Must stay declared before disk: members are built in order, and disk takes its path from
    // here.
    test::ScratchDirectory scratch;
    host::PosixDisk disk{scratch.path()};

    void putFile(const std::string& name, const std::string& text) { scratch.putFile(name, text); }
    void makeDirectory(const std::string& name) { scratch.makeDirectory(name); }
    std::string file(const std::string& name) const { return scratch.file(name); }
    bool hasFile(const std::string& name) const { return scratch.exists(name); }
    size_t entries() const { return scratch.names().size(); }
    bool makeReadOnly(const std::string& name) {
        // 0444 leaves read permission for everyone and write permission for no one.
        chmod((scratch / name).c_str(), 0444);
        return geteuid() != 0;  // root writes whatever the permissions
    }
};

template <typename Rig>
class DosFilesContract : public ::testing::Test {
protected:
    // Declared before files, which is built on rig.disk; on destruction files goes first, while
    // the disk still exists.
    Rig rig;
    DosFiles files{rig.disk};

    // On failure this returns the error code as if it were a handle and the test runs on, so later
    // failures in the same test may only follow from this one.
    uint16_t openOk(const char* name, uint8_t mode = DosAccessReadOnly) {
        DosAnswer answer = files.open(name, mode);
        EXPECT_FALSE(answer.failed) << name << ": error " << answer.value;
        return answer.value;
    }
    // Attribute 0 makes an ordinary, writable file.
    uint16_t createOk(const char* name) {
        DosAnswer answer = files.create(name, 0);
        EXPECT_FALSE(answer.failed) << name << ": error " << answer.value;
        return answer.value;
    }
    // Returns the raw answer, so that refusals can be tested too. The length is cut to 16 bits, so
    // text must stay below 65536 bytes; an empty text is a real call with count 0, which sets the
    // file's length.
    DosAnswer write(uint16_t handle, const std::string& text) {
        return files.write(handle, reinterpret_cast<const uint8_t*>(text.data()), uint16_t(text.size()));
    }
    uint16_t writeOk(uint16_t handle, const std::string& text) {
        DosAnswer answer = write(handle, text);
        EXPECT_FALSE(answer.failed) << "error " << answer.value;
        return answer.value;
    }
    // The buffer starts at the full count and is then cut to the bytes answered, so a short read
    // gives a short string. Both the end of the file and a failed read give an empty one.
    std::string read(uint16_t handle, uint16_t count) {
        std::string buffer(count, '\0');
        DosAnswer answer = files.read(handle, reinterpret_cast<uint8_t*>(buffer.data()), count);
        EXPECT_FALSE(answer.failed) << "error " << answer.value;
        buffer.resize(answer.failed ? 0 : answer.value);
        return buffer;
    }
    // Pieces of 7 make the file position carry over from call to call: 20 bytes come as 7, 7, 6
    // and then an empty piece that ends the loop. A failed read ends it as well.
    std::string readAll(uint16_t handle) {
        std::string text, piece;
        while (!(piece = read(handle, 7)).empty()) text += piece;
        return text;
    }
    // The value alone proves nothing: 5 is the first handle and also the DOS code for access
    // denied, so the flag has to be checked with it.
    void expectError(DosAnswer answer, uint16_t code) {
        EXPECT_TRUE(answer.failed);
        EXPECT_EQ(answer.value, code);
    }
};

using Disks = ::testing::Types<MemoryRig, PosixRig>;
// GoogleTest asks this class for the suffix of each suite, so a failure names Memory or Posix
// instead of an index.
class DiskNames {
public:
    template <typename T>
    static std::string GetName(int) {
        // Whatever is not MemoryRig is called Posix; a third rig needs a branch of its own.
        return std::is_same_v<T, MemoryRig> ? "Memory" : "Posix";
    }
};
TYPED_TEST_SUITE(DosFilesContract, Disks, DiskNames);

struct NameCase {
    const char* name;
    uint16_t code;  // 0: the call succeeds
};

// The error depends on where the name breaks off. A missing last part is file not found, a missing
// or non-directory part before it is path not found, and a name that resolves to a directory is
// access denied.
TYPED_TEST(DosFilesContract, OpenAnswersByNameAndPathAsDosDoes) {
    this->rig.putFile("quil.set", "setup");
    // Stored in mixed case, while the table asks in other cases, so the host disk has to match
    // every part of the path without regard to case.
    this->rig.putFile("Work/Sub/prog.hex", "hex");
    this->rig.makeDirectory("Empty");
    const NameCase cases[] = {
        {"QUIL.SET", 0},
        {"Quil.Set", 0},
        {"work\\sub\\PROG.HEX", 0},
        {"work/sub\\Prog.Hex", 0},
        {"WORK//SUB\\\\PROG.HEX", 0},
        {"C:WORK\\SUB\\PROG.HEX", 0},
        {"WORK\\.\\SUB\\..\\SUB\\PROG.HEX", 0},
        {"MISSING.HEX", DosErrorFileNotFound},
        {"WORK\\MISSING.HEX", DosErrorFileNotFound},
        {"", DosErrorFileNotFound},
        {"NODIR\\PROG.HEX", DosErrorPathNotFound},
        {"WORK\\NODIR\\PROG.HEX", DosErrorPathNotFound},
        {"NODIR\\DEEPER\\PROG.HEX", DosErrorPathNotFound},
        {"QUIL.SET\\X", DosErrorPathNotFound},  // a file is no directory
        {"QUIL.SET\\", DosErrorPathNotFound},
        {"EMPTY", DosErrorAccessDenied},
        {"empty\\", DosErrorAccessDenied},
        {"work\\SUB", DosErrorAccessDenied},
        {"\\", DosErrorAccessDenied},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string("open \"") + c.name + "\"");
        DosAnswer answer = this->files.open(c.name, DosAccessReadOnly);
        if (c.code != 0) {
            this->expectError(answer, c.code);
        } else {
            ASSERT_FALSE(answer.failed) << "error " << answer.value;
            // The first letter tells which file was opened. It is compared with a capital Q, so a
            // new row spelled quil.set would wrongly expect "hex".
            EXPECT_EQ(this->readAll(answer.value), c.name[0] == 'Q' ? "setup" : "hex");
            EXPECT_FALSE(this->files.close(answer.value).failed);
        }
    }
    // Each success was closed in the loop, so a handle left over here would come from a refused
    // open.
    EXPECT_EQ(this->files.openHandles(), 0u);
}

// The empty name differs from open: here it is path not found, there file not found.
TYPED_TEST(DosFilesContract, CreateAnswersByPathAndKind) {
    this->rig.makeDirectory("Dir");
    const NameCase cases[] = {
        {"NEW.BIN", 0},
        {"dir\\new.bin", 0},
        {"NODIR\\NEW.BIN", DosErrorPathNotFound},
        {"", DosErrorPathNotFound},
        {"DIR", DosErrorAccessDenied},
        {"dir", DosErrorAccessDenied},
        {"\\", DosErrorAccessDenied},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string("create \"") + c.name + "\"");
        DosAnswer answer = this->files.create(c.name, 0);
        if (c.code != 0) {
            this->expectError(answer, c.code);
        } else {
            ASSERT_FALSE(answer.failed) << "error " << answer.value;
            EXPECT_FALSE(this->files.close(answer.value).failed);
        }
    }
    EXPECT_TRUE(this->rig.hasFile("NEW.BIN"));
    // Asked for as dir but looked up as Dir, the spelling the directory already has on the host.
    EXPECT_EQ(this->rig.file("Dir/new.bin"), "");
    EXPECT_EQ(this->files.openHandles(), 0u);
}

TYPED_TEST(DosFilesContract, CreateEmptiesAnExistingFileWhateverTheCaseOfItsName) {
    this->rig.putFile("quil.bin", "old contents");
    uint16_t handle = this->createOk("QUIL.BIN");
    EXPECT_EQ(this->rig.file("quil.bin"), TypeParam::ReplacesWhenClosed ? "old contents" : "");
    EXPECT_EQ(this->writeOk(handle, "new"), 3u);
    EXPECT_FALSE(this->files.close(handle).failed);
    // Checked after the close, when both kinds of disk must hold the new contents.
    EXPECT_EQ(this->rig.file("quil.bin"), "new");
    EXPECT_EQ(this->rig.entries(), 1u);  // no second name beside it
}

TYPED_TEST(DosFilesContract, ReadsToTheEndThenZero) {
    this->rig.putFile("data", "0123456789ABCDEFGHIJ");
    uint16_t handle = this->openOk("DATA");
    EXPECT_EQ(handle, DosFiles::FirstHandle);
    EXPECT_EQ(this->readAll(handle), "0123456789ABCDEFGHIJ");
    // Reading at the end is a success with count 0, not an error; read would report a failed
    // answer.
    EXPECT_EQ(this->read(handle, 1), "");
}

// Reads and writes share one position. Reading 3 bytes from 4 leaves it at 7, "xy" moves it to 9,
// and Z lands at 12. The old 9 at offset 9 survives, offsets 10 and 11 become zeros, and the file
// ends up 13 bytes long.
TYPED_TEST(DosFilesContract, SeekThenReadAndWriteAtThePosition) {
    this->rig.putFile("DATA", "0123456789");
    uint16_t handle = this->openOk("DATA", DosAccessReadWrite);
    DosAnswer moved = this->files.seek(handle, 4);
    EXPECT_FALSE(moved.failed);
    EXPECT_EQ(moved.value, 4u);
    EXPECT_EQ(this->read(handle, 3), "456");
    this->writeOk(handle, "xy");                        // overwrites 7 and 8
    EXPECT_FALSE(this->files.seek(handle, 12).failed);  // past the end: the gap is filled on writing
    this->writeOk(handle, "Z");
    // Neither this seek nor the empty read after it may lengthen the file.
    EXPECT_FALSE(this->files.seek(handle, 100).failed);
    EXPECT_EQ(this->read(handle, 3), "");
    this->files.close(handle);
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end.
    EXPECT_EQ(this->rig.file("DATA"), std::string("0123456xy9\0\0Z", 13));
}

TYPED_TEST(DosFilesContract, SeekAnswersTheLowWordOfThePosition) {
    uint16_t handle = this->createOk("BIG.BIN");
    // 12345h needs 17 bits and the answer has 16, so the leading 1 is lost. The file is still
    // empty: seeking past the end is allowed.
    DosAnswer moved = this->files.seek(handle, 0x12345);
    EXPECT_FALSE(moved.failed);
    EXPECT_EQ(moved.value, 0x2345);
}

TYPED_TEST(DosFilesContract, AWriteOfNothingSetsTheLengthToThePosition) {
    this->rig.putFile("CUT.BIN", "0123456789");
    uint16_t handle = this->openOk("cut.bin", DosAccessReadWrite);
    this->files.seek(handle, 4);
    DosAnswer answer = this->write(handle, "");
    EXPECT_FALSE(answer.failed);
    EXPECT_EQ(answer.value, 0u);
    // Checked with the handle still open: in an opened file the cut shows at once, on both disks.
    EXPECT_EQ(this->rig.file("CUT.BIN"), "0123");
    this->files.seek(handle, 6);
    this->write(handle, "");  // and beyond the end, a gap of zeros
    this->files.close(handle);
    EXPECT_EQ(this->rig.file("CUT.BIN"), std::string("0123\0\0", 6));
}

TYPED_TEST(DosFilesContract, AccessModesGuardReadsAndWrites) {
    this->rig.putFile("DATA", "abc");
    // 43h is access 3 with a sharing bit above it: ignoring that bit must not make the 3 valid.
    for (uint8_t mode : {3, 7, 0x43}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        this->expectError(this->files.open("DATA", mode), DosErrorInvalidAccess);
    }
    uint16_t reading = this->openOk("DATA", DosAccessReadOnly | 0x40);  // sharing bits are ignored
    this->expectError(this->write(reading, "x"), DosErrorAccessDenied);
    // Mode 1 is write only, so the read below is refused.
    uint16_t writing = this->openOk("DATA", 1);
    uint8_t byte = 0;
    this->expectError(this->files.read(writing, &byte, 1), DosErrorAccessDenied);
    EXPECT_EQ(this->rig.file("DATA"), "abc");
    uint16_t both = this->openOk("DATA", DosAccessReadWrite);
    // The write moves the shared position to 1, so the read that follows starts at "bc".
    EXPECT_EQ(this->writeOk(both, "X"), 1u);
    EXPECT_EQ(this->read(both, 5), "bc");
    this->files.closeAll();
    EXPECT_EQ(this->rig.file("DATA"), "Xbc");
    EXPECT_EQ(this->files.openHandles(), 0u);
}

TYPED_TEST(DosFilesContract, AReadOnlyFileRefusesWriting) {
    this->rig.putFile("DATA", "abc");
    if (!this->rig.makeReadOnly("DATA")) GTEST_SKIP() << "running as root, which ignores file permissions";
    this->expectError(this->files.open("DATA", DosAccessReadWrite), DosErrorAccessDenied);
    this->expectError(this->files.open("DATA", 1), DosErrorAccessDenied);
    // Creating would empty the file, so it is refused like an open for writing.
    this->expectError(this->files.create("DATA", 0), DosErrorAccessDenied);
    uint16_t handle = this->openOk("DATA");
    EXPECT_EQ(this->read(handle, 5), "abc");
    EXPECT_EQ(this->rig.file("DATA"), "abc");
}

// The attribute takes effect at the next open: the handle that created the file goes on writing,
// and only a later open for writing is refused.
TYPED_TEST(DosFilesContract, TheReadOnlyAttributeLetsItsOwnHandleWrite) {
    DosAnswer created = this->files.create("LOCKED.BIN", DosFiles::AttributeReadOnly);
    ASSERT_FALSE(created.failed);
    EXPECT_EQ(this->writeOk(created.value, "kept"), 4u);
    this->files.close(created.value);
    EXPECT_EQ(this->rig.file("LOCKED.BIN"), "kept");
    // Root on the host gets past the permissions, so there the refusal cannot be expected; the
    // memory disk refuses for any user.
    if (geteuid() != 0 || std::is_same_v<TypeParam, MemoryRig>)
        this->expectError(this->files.open("LOCKED.BIN", DosAccessReadWrite), DosErrorAccessDenied);
}

TYPED_TEST(DosFilesContract, HandlesRunFromFiveToNineteenLowestFirst) {
    this->rig.putFile("DATA", "abc");
    for (uint16_t expected = DosFiles::FirstHandle; expected < DosFiles::HandleLimit; ++expected)
        EXPECT_EQ(this->openOk("DATA"), expected);
    this->expectError(this->files.open("DATA", DosAccessReadOnly), DosErrorNoHandles);
    // The lack of a handle is reported even for a name that does not exist, so it takes precedence
    // over file not found.
    this->expectError(this->files.open("MISSING", DosAccessReadOnly), DosErrorNoHandles);
    this->expectError(this->files.create("NEW", 0), DosErrorNoHandles);
    EXPECT_FALSE(this->rig.hasFile("NEW"));  // a create that found no handle made nothing
    // A handle in the middle is freed while its neighbours stay open, so the next open has to
    // search for the gap instead of counting on.
    EXPECT_FALSE(this->files.close(8).failed);
    EXPECT_EQ(this->openOk("DATA"), 8u);  // the lowest free one again
    EXPECT_EQ(this->files.openHandles(), 15u);
}

// The numbers cover each edge: 0, 1 and 4 lie below the first handle, closed was valid until just
// now, 19 is the last usable number but not open, and 20 and FFFFh lie beyond the table.
TYPED_TEST(DosFilesContract, AHandleThatIsNotOpenIsErrorSix) {
    this->rig.putFile("DATA", "abc");
    uint16_t closed = this->openOk("DATA", DosAccessReadWrite);
    EXPECT_FALSE(this->files.close(closed).failed);
    uint8_t buffer[1] = {0};
    for (uint16_t handle :
         {uint16_t(0), uint16_t(1), uint16_t(4), closed, uint16_t(19), uint16_t(20), uint16_t(0xFFFF)}) {
        SCOPED_TRACE("handle " + std::to_string(handle));
        this->expectError(this->files.read(handle, buffer, 1), DosErrorInvalidHandle);
        this->expectError(this->files.write(handle, buffer, 1), DosErrorInvalidHandle);
        this->expectError(this->files.seek(handle, 0), DosErrorInvalidHandle);
        // For the closed handle this is a second close, which is an error too.
        this->expectError(this->files.close(handle), DosErrorInvalidHandle);
    }
    EXPECT_EQ(this->rig.file("DATA"), "abc");
}

}  // namespace
}  // namespace quil::pc
