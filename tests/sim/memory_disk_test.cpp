// The simulated PC's disk, where it goes beyond the DOS file contract
// (tests/pc): names from the root, the full disk, injected failures, the
// call counts, and files changed under open handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim_pc.h"

namespace quil::sim {
namespace {

// Drives the disk of a SimPc through its DOS calls while the tests set up and inspect the same
// files from outside with putFile, file and removeFile. The helpers of DosFiles expect success and
// hand back the handle or byte count; tests of failures call the dos functions directly and look
// at the DosAnswer, whose value is an error code when failed is set and a result otherwise. Each
// test has its own SimPc, so files, open handles, call counts and injected failures do not carry
// over.
std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

class DosFiles : public ::testing::Test {
protected:
    SimPc pc;

    uint16_t openOk(const char* name, uint8_t mode) {
        DosAnswer answer = pc.dosOpen(name, mode);
        EXPECT_FALSE(answer.failed) << name << " error " << answer.value;
        return answer.value;
    }
    uint16_t createOk(const char* name) {
        DosAnswer answer = pc.dosCreate(name, 0);
        EXPECT_FALSE(answer.failed) << name << " error " << answer.value;
        return answer.value;
    }
    // Reads on from the handle's current position until a read returns 0 bytes. The buffer is
    // small so that longer texts take several reads; a failed read ends the loop too, or it might
    // never stop.
    std::string readAll(uint16_t handle) {
        std::string text;
        uint8_t buffer[7];
        for (;;) {
            DosAnswer answer = pc.dosRead(handle, buffer, sizeof buffer);
            EXPECT_FALSE(answer.failed);
            if (answer.failed || answer.value == 0) return text;
            text.append(reinterpret_cast<char*>(buffer), answer.value);
        }
    }
    // Returns the count the disk took, which may be less than asked: a short write is not a
    // failure here, so callers compare the count. The length must fit 16 bits.
    uint16_t write(uint16_t handle, const std::string& text) {
        DosAnswer answer = pc.dosWrite(handle, reinterpret_cast<const uint8_t*>(text.data()), uint16_t(text.size()));
        EXPECT_FALSE(answer.failed) << "error " << answer.value;
        return answer.value;
    }
};

// Either slash and any letter case reach the same file. A name may go up with .. only as far as
// the root: in WORK\..\..\QUIL.SET the first .. returns to the root and the second leaves it,
// which gives path not found.
TEST_F(DosFiles, TheRootIsTheCurrentDirectory) {
    pc.putFile("QUIL.SET", "setup");
    pc.putFile("WORK/Sub/Prog.hex", "hex");
    struct Case {
        const char* name;
        bool failed;
        uint16_t code;
    } cases[] = {
        {"\\WORK/SUB\\prog.hex", false, 0},
        {"/QUIL.SET", false, 0},
        {"..\\QUIL.SET", true, DosErrorPathNotFound},
        {"WORK\\..\\..\\QUIL.SET", true, DosErrorPathNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("open \"") + c.name + "\"");
        DosAnswer answer = pc.dosOpen(c.name, DosAccessReadOnly);
        EXPECT_EQ(answer.failed, c.failed);
        if (c.failed)
            EXPECT_EQ(answer.value, c.code);
        else
            EXPECT_FALSE(pc.dosClose(answer.value).failed);
    }
    // Failed opens must not leave a handle behind.
    EXPECT_EQ(pc.openHandles(), 0u);
}

TEST_F(DosFiles, FullDiskGivesShortWritesWithoutError) {
    pc.putFile("OTHER", std::string(40, 'o'));
    pc.setDiskCapacity(100);
    uint16_t handle = createOk("OUT");
    EXPECT_EQ(write(handle, std::string(50, 'a')), 50u);
    EXPECT_EQ(write(handle, std::string(20, 'b')), 10u);  // 40 + 60 fill the disk
    EXPECT_EQ(write(handle, "c"), 0u);
    pc.dosSeek(handle, 5);
    EXPECT_EQ(write(handle, "OVER"), 4u);  // overwriting needs no room
    // Position 200 lies past the end at 60. With no room left nothing is written, and the seek
    // alone does not lengthen the file, which stays at 60 bytes.
    pc.dosSeek(handle, 200);
    EXPECT_EQ(write(handle, "far"), 0u);
    pc.dosClose(handle);
    EXPECT_EQ(pc.file("OUT").size(), 60u);
    EXPECT_EQ(pc.diskUsed(), 100u);
}

TEST_F(DosFiles, AWriteFarBeyondTheEndFindsTheDiskFull) {
    uint16_t handle = createOk("OUT");
    // A position close to the 32-bit limit has to count as beyond the disk and not wrap around to
    // a small one.
    pc.dosSeek(handle, 0xFFFF0000u);
    EXPECT_EQ(write(handle, "x"), 0u);
    // Two bytes remain before the capacity, so "abc" is cut to "ab". The gap before them counts as
    // used space, which is why the disk ends up full.
    pc.dosSeek(handle, SimPc::DefaultDiskCapacity - 2);
    EXPECT_EQ(write(handle, "abc"), 2u);
    pc.dosClose(handle);
    EXPECT_EQ(pc.diskUsed(), SimPc::DefaultDiskCapacity);
}

TEST_F(DosFiles, InjectedFailuresComeAfterTheSkippedSuccessesInOrder) {
    pc.putFile("DATA", "0123456789");
    uint16_t handle = openOk("DATA", DosAccessReadOnly);
    // The last argument is the number of successes to let through first. The second failure starts
    // counting after the first has struck: reads 0 and 1 pass, 2 fails, 3 passes, 4 fails, 5
    // passes.
    pc.failCall(DosCall::Read, 0x1F, 2);
    pc.failCall(DosCall::Read, 999, 1);  // any code, even one DOS never gives
    uint8_t buffer[2];
    std::vector<DosAnswer> answers;
    for (int i = 0; i < 6; ++i) answers.push_back(pc.dosRead(handle, buffer, 2));
    struct Expected {
        bool failed;
        uint16_t value;
    } expected[] = {{false, 2}, {false, 2}, {true, 0x1F}, {false, 2}, {true, 999}, {false, 2}};
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE("read " + std::to_string(i));
        EXPECT_EQ(answers[i].failed, expected[i].failed);
        EXPECT_EQ(answers[i].value, expected[i].value);
    }
    // Four successful reads of 2 bytes take "01", "23", "45" and "67". Had a failed read moved the
    // position, the last pair would be a later one.
    EXPECT_EQ(std::string(buffer, buffer + 2), "67");  // failed reads moved nothing
}

TEST_F(DosFiles, InjectedFailuresOfEveryKindChangeNothing) {
    pc.putFile("DATA", "abc");
    struct Case {
        DosCall call;
        const char* label;
    } cases[] = {{DosCall::Open, "open"},   {DosCall::Create, "create"}, {DosCall::Read, "read"},
                 {DosCall::Write, "write"}, {DosCall::Seek, "seek"},     {DosCall::Close, "close"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Opened before the failure is injected; otherwise the Open case would spend it here.
        uint16_t handle = openOk("DATA", DosAccessReadWrite);
        pc.failCall(c.call, 5);
        uint8_t byte = 'z';
        DosAnswer answer{};
        switch (c.call) {
        case DosCall::Open: answer = pc.dosOpen("DATA", 0); break;
        case DosCall::Create: answer = pc.dosCreate("DATA", 0); break;
        case DosCall::Read: answer = pc.dosRead(handle, &byte, 1); break;
        case DosCall::Write: answer = pc.dosWrite(handle, &byte, 1); break;
        case DosCall::Seek: answer = pc.dosSeek(handle, 2); break;
        default: answer = pc.dosClose(handle); break;
        }
        EXPECT_TRUE(answer.failed);
        EXPECT_EQ(answer.value, 5u);
        // A failed create must not empty the existing file, nor a failed write change it.
        EXPECT_EQ(pc.file("DATA"), bytesOf("abc"));
        EXPECT_EQ(pc.openHandles(), 1u);
        // The injected failure is used up by now, so this close works, even in the Close case,
        // where the handle outlived the failed attempt.
        EXPECT_FALSE(pc.dosClose(handle).failed);
    }
}

TEST_F(DosFiles, CountsEveryCallFailedOrNot) {
    pc.putFile("DATA", std::string(20000, 'd'));
    uint16_t handle = openOk("DATA", DosAccessReadOnly);
    std::vector<uint8_t> buffer(8192);
    while (pc.dosRead(handle, buffer.data(), 8192).value != 0) {}
    pc.dosSeek(handle, 0);
    pc.dosClose(handle);
    pc.dosOpen("MISSING", 0);
    // The handle is already closed, so this write cannot succeed, yet it is counted, like the open
    // of the missing file above.
    pc.dosWrite(handle, buffer.data(), 1);
    const DosCallCounts& counts = pc.dosCounts();
    EXPECT_EQ(counts.open, 2u);
    EXPECT_EQ(counts.read, 4u);  // 8192 + 8192 + 3616 + the 0 at the end
    EXPECT_EQ(counts.seek, 1u);
    EXPECT_EQ(counts.close, 1u);
    EXPECT_EQ(counts.write, 1u);
    EXPECT_EQ(counts.create, 0u);
    pc.resetDosCounts();
    EXPECT_EQ(pc.dosCounts().open, 0u);
}

TEST_F(DosFiles, OpenHandlesSeeTheFileAsTestsChangeIt) {
    pc.putFile("DATA", "abc");
    uint16_t handle = openOk("DATA", DosAccessReadOnly);
    // Replaces the contents under the open handle, found by name whatever its case. The handle is
    // still at position 0 and reads the new text whole.
    pc.putFile("data", "wxyz");
    EXPECT_EQ(readAll(handle), "wxyz");
    pc.removeFile("DATA");
    EXPECT_FALSE(pc.hasFile("DATA"));
    EXPECT_EQ(pc.dosOpen("DATA", 0).value, DosErrorFileNotFound);
}

}  // namespace
}  // namespace quil::sim
