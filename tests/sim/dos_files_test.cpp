// The simulated PC's DOS file services: lookup, error codes, handles, the
// full disk, injected failures and the call counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim_pc.h"

namespace quil::sim {
namespace {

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
    std::string readAll(uint16_t handle) {
        std::string text;
        uint8_t buffer[7];
        for (;;) {
            DosAnswer answer = pc.dosRead(handle, buffer, sizeof buffer);
            EXPECT_FALSE(answer.failed);
            if (answer.failed || answer.value == 0)
                return text;
            text.append(reinterpret_cast<char*>(buffer), answer.value);
        }
    }
    uint16_t write(uint16_t handle, const std::string& text) {
        DosAnswer answer = pc.dosWrite(handle, reinterpret_cast<const uint8_t*>(text.data()), uint16_t(text.size()));
        EXPECT_FALSE(answer.failed) << "error " << answer.value;
        return answer.value;
    }
};

TEST_F(DosFiles, OpenAnswersByNameAndPathAsDosDoes) {
    pc.putFile("QUIL.SET", "setup");
    pc.putFile("WORK/Sub/Prog.hex", "hex");
    pc.makeDirectory("EMPTY");
    struct Case {
        const char* name;
        bool failed;
        uint16_t code;
    } cases[] = {
        {"quil.set", false, 0},
        {"Quil.Set", false, 0},
        {"work\\sub\\PROG.HEX", false, 0},
        {"\\WORK/SUB\\prog.hex", false, 0},
        {"C:WORK\\SUB\\PROG.HEX", false, 0},
        {"WORK\\.\\SUB\\..\\SUB\\PROG.HEX", false, 0},
        {"MISSING.HEX", true, DosErrorFileNotFound},
        {"WORK\\MISSING.HEX", true, DosErrorFileNotFound},
        {"", true, DosErrorFileNotFound},
        {"NODIR\\PROG.HEX", true, DosErrorPathNotFound},
        {"WORK\\NODIR\\PROG.HEX", true, DosErrorPathNotFound},
        {"QUIL.SET\\X", true, DosErrorPathNotFound},  // a file is no directory
        {"..\\QUIL.SET", true, DosErrorPathNotFound},
        {"EMPTY", true, DosErrorAccessDenied},
        {"work\\SUB", true, DosErrorAccessDenied},
        {"\\", true, DosErrorAccessDenied},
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
    EXPECT_EQ(pc.openHandles(), 0u);
}

TEST_F(DosFiles, CreateAnswersByPathAndKind) {
    pc.makeDirectory("DIR");
    struct Case {
        const char* name;
        bool failed;
        uint16_t code;
    } cases[] = {
        {"NEW.BIN", false, 0},
        {"dir\\new.bin", false, 0},
        {"NODIR\\NEW.BIN", true, DosErrorPathNotFound},
        {"", true, DosErrorPathNotFound},
        {"DIR", true, DosErrorAccessDenied},
        {"\\", true, DosErrorAccessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("create \"") + c.name + "\"");
        DosAnswer answer = pc.dosCreate(c.name, 0);
        EXPECT_EQ(answer.failed, c.failed);
        if (c.failed)
            EXPECT_EQ(answer.value, c.code);
        else
            pc.dosClose(answer.value);
    }
    EXPECT_TRUE(pc.hasFile("NEW.BIN"));
    EXPECT_TRUE(pc.hasFile("DIR/NEW.BIN"));
    EXPECT_FALSE(pc.hasFile("DIR"));
    EXPECT_TRUE(pc.hasDirectory("dir"));
}

TEST_F(DosFiles, CreateTruncatesAnExistingFileWhateverTheCaseOfItsName) {
    pc.putFile("QUIL.BIN", "old contents");
    uint16_t handle = createOk("quil.bin");
    EXPECT_EQ(pc.file("QUIL.BIN").size(), 0u);
    write(handle, "new");
    pc.dosClose(handle);
    EXPECT_EQ(pc.file("Quil.Bin"), bytesOf("new"));
    EXPECT_EQ(pc.fileNames(), std::vector<std::string>{"QUIL.BIN"});
}

TEST_F(DosFiles, ReadsToTheEndThenZero) {
    pc.putFile("DATA", "0123456789ABCDEFGHIJ");
    uint16_t handle = openOk("DATA", DosAccessReadOnly);
    EXPECT_EQ(readAll(handle), "0123456789ABCDEFGHIJ");
    uint8_t byte;
    EXPECT_EQ(pc.dosRead(handle, &byte, 1).value, 0u);
}

TEST_F(DosFiles, SeekThenReadAndWriteAtThePosition) {
    pc.putFile("DATA", "0123456789");
    uint16_t handle = openOk("DATA", DosAccessReadWrite);
    DosAnswer seek = pc.dosSeek(handle, 4);
    EXPECT_FALSE(seek.failed);
    EXPECT_EQ(seek.value, 4u);
    uint8_t buffer[3];
    ASSERT_EQ(pc.dosRead(handle, buffer, 3).value, 3u);
    EXPECT_EQ(std::string(buffer, buffer + 3), "456");
    write(handle, "xy");  // overwrites 7 and 8
    pc.dosSeek(handle, 12);  // beyond the end: allowed, the gap is filled on writing
    write(handle, "Z");
    pc.dosSeek(handle, 100);
    EXPECT_EQ(pc.dosRead(handle, buffer, 3).value, 0u);
    pc.dosClose(handle);
    EXPECT_EQ(pc.file("DATA"), (std::vector<uint8_t>{'0', '1', '2', '3', '4', '5', '6', 'x', 'y', '9', 0, 0, 'Z'}));
}

TEST_F(DosFiles, WriteOfZeroBytesSetsTheLengthToThePosition) {
    pc.putFile("DATA", "0123456789");
    uint16_t handle = openOk("DATA", DosAccessReadWrite);
    pc.dosSeek(handle, 4);
    EXPECT_EQ(write(handle, ""), 0u);
    EXPECT_EQ(pc.file("DATA"), bytesOf("0123"));
}

TEST_F(DosFiles, AccessModesGuardReadsAndWrites) {
    pc.putFile("DATA", "abc");
    uint16_t readOnly = openOk("DATA", DosAccessReadOnly);
    uint8_t byte = 'x';
    DosAnswer answer = pc.dosWrite(readOnly, &byte, 1);
    EXPECT_TRUE(answer.failed);
    EXPECT_EQ(answer.value, DosErrorAccessDenied);
    EXPECT_EQ(pc.file("DATA"), bytesOf("abc"));

    answer = pc.dosOpen("DATA", 7);
    EXPECT_TRUE(answer.failed);
    EXPECT_EQ(answer.value, DosErrorInvalidAccess);

    pc.setReadOnly("DATA", true);
    answer = pc.dosOpen("DATA", DosAccessReadWrite);
    EXPECT_TRUE(answer.failed);
    EXPECT_EQ(answer.value, DosErrorAccessDenied);
    answer = pc.dosCreate("DATA", 0);
    EXPECT_TRUE(answer.failed);
    EXPECT_EQ(answer.value, DosErrorAccessDenied);
}

TEST_F(DosFiles, HandlesStartAtFiveAndRunOutAfterFifteen) {
    pc.putFile("DATA", "abc");
    std::vector<uint16_t> handles;
    for (int i = 0; i < 15; ++i)
        handles.push_back(openOk("DATA", DosAccessReadOnly));
    EXPECT_EQ(handles.front(), 5u);
    EXPECT_EQ(handles.back(), 19u);
    DosAnswer answer = pc.dosOpen("DATA", DosAccessReadOnly);
    EXPECT_TRUE(answer.failed);
    EXPECT_EQ(answer.value, DosErrorNoHandles);
    answer = pc.dosCreate("NEW", 0);
    EXPECT_TRUE(answer.failed);
    EXPECT_EQ(answer.value, DosErrorNoHandles);
    EXPECT_FALSE(pc.hasFile("NEW"));  // a create that found no handle made nothing
    pc.dosClose(8);
    EXPECT_EQ(openOk("DATA", DosAccessReadOnly), 8u);  // the lowest free one again
    EXPECT_EQ(pc.openHandles(), 15u);
}

TEST_F(DosFiles, InvalidHandlesAreErrorSix) {
    pc.putFile("DATA", "abc");
    uint16_t closed = openOk("DATA", DosAccessReadWrite);
    pc.dosClose(closed);
    uint8_t buffer[1] = {0};
    for (uint16_t handle : {uint16_t(0), uint16_t(4), closed, uint16_t(20), uint16_t(0xFFFF)}) {
        SCOPED_TRACE("handle " + std::to_string(handle));
        for (DosAnswer answer : {pc.dosRead(handle, buffer, 1), pc.dosWrite(handle, buffer, 1),
                                 pc.dosSeek(handle, 0), pc.dosClose(handle)}) {
            EXPECT_TRUE(answer.failed);
            EXPECT_EQ(answer.value, DosErrorInvalidHandle);
        }
    }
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
    pc.dosSeek(handle, 200);
    EXPECT_EQ(write(handle, "far"), 0u);
    pc.dosClose(handle);
    EXPECT_EQ(pc.file("OUT").size(), 60u);
    EXPECT_EQ(pc.diskUsed(), 100u);
}

TEST_F(DosFiles, AWriteFarBeyondTheEndFindsTheDiskFull) {
    uint16_t handle = createOk("OUT");
    pc.dosSeek(handle, 0xFFFF0000u);
    EXPECT_EQ(write(handle, "x"), 0u);
    pc.dosSeek(handle, SimPc::DefaultDiskCapacity - 2);
    EXPECT_EQ(write(handle, "abc"), 2u);
    pc.dosClose(handle);
    EXPECT_EQ(pc.diskUsed(), SimPc::DefaultDiskCapacity);
}

TEST_F(DosFiles, InjectedFailuresComeAfterTheSkippedSuccessesInOrder) {
    pc.putFile("DATA", "0123456789");
    uint16_t handle = openOk("DATA", DosAccessReadOnly);
    pc.failCall(DosCall::Read, 0x1F, 2);
    pc.failCall(DosCall::Read, 999, 1);  // any code, even one DOS never gives
    uint8_t buffer[2];
    std::vector<DosAnswer> answers;
    for (int i = 0; i < 6; ++i)
        answers.push_back(pc.dosRead(handle, buffer, 2));
    struct Expected {
        bool failed;
        uint16_t value;
    } expected[] = {{false, 2}, {false, 2}, {true, 0x1F}, {false, 2}, {true, 999}, {false, 2}};
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE("read " + std::to_string(i));
        EXPECT_EQ(answers[i].failed, expected[i].failed);
        EXPECT_EQ(answers[i].value, expected[i].value);
    }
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
        EXPECT_EQ(pc.file("DATA"), bytesOf("abc"));
        EXPECT_EQ(pc.openHandles(), 1u);
        EXPECT_FALSE(pc.dosClose(handle).failed);
    }
}

TEST_F(DosFiles, CountsEveryCallFailedOrNot) {
    pc.putFile("DATA", std::string(20000, 'd'));
    uint16_t handle = openOk("DATA", DosAccessReadOnly);
    std::vector<uint8_t> buffer(8192);
    while (pc.dosRead(handle, buffer.data(), 8192).value != 0) {
    }
    pc.dosSeek(handle, 0);
    pc.dosClose(handle);
    pc.dosOpen("MISSING", 0);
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
    pc.putFile("data", "wxyz");
    EXPECT_EQ(readAll(handle), "wxyz");
    pc.removeFile("DATA");
    EXPECT_FALSE(pc.hasFile("DATA"));
    EXPECT_EQ(pc.dosOpen("DATA", 0).value, DosErrorFileNotFound);
}

}  // namespace
}  // namespace quil::sim
