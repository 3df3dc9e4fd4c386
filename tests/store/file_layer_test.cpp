// Buffered reading and writing through the file layer, and every way its
// operations fail.
#include "store/file_layer.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/store_harness.h"

namespace quil::test {
namespace {

// Moves bytes through a FileLayer on a simulated DOS, counts the DOS calls this takes, and then
// makes those calls fail to check the reports. Reading is openFile, then readFileByte until it
// returns false; writing is createFile, then writeFileByte or writeWholeBuffer, ended by
// flushAndCloseFile, or by closeFile to drop what is buffered. The data from counting makes a lost
// or repeated buffer visible: its i >> 8 term shifts each 256-byte block, so byte 0 is 0 but byte
// 256 is 1.
std::vector<uint8_t> counting(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(i * 7 + (i >> 8));
    return bytes;
}

// Needs no close afterwards: the call that returns false has already closed the file.
std::vector<uint8_t> readToEnd(FileLayer& files) {
    std::vector<uint8_t> bytes;
    uint8_t byte;
    while (files.readFileByte(byte)) bytes.push_back(byte);
    return bytes;
}

class FileLayerTest : public StoreTest {
protected:
    FileLayer& files() { return program.files(); }
};

TEST_F(FileLayerTest, MissingFileIsNotFoundWithNothingPrinted) {
    // A missing file is a return value for the caller to handle; other open errors end the run.
    EXPECT_EQ(files().openFile("NOFILE.HEX"), OpenResult::NotFound);
    EXPECT_FALSE(files().fileOpen());
    EXPECT_EQ(pc.consoleOutput(), "");
    EXPECT_EQ(pc.openHandles(), 0u);
}

// A file is read through 8192-byte DOS reads, one more read finding the end;
// the end closes the file.
TEST(FileLayer, ReadsEveryByteAndClosesAtTheEnd) {
    struct Case {
        size_t length;
        unsigned dosReads;
    };
    // One read for each full or partly filled buffer, and one that returns nothing: 8193 bytes
    // take reads of 8192, 1 and 0 bytes. A short read does not count as the end, so 8191 bytes
    // still take two.
    const Case cases[] = {{0, 1}, {1, 2}, {8191, 2}, {8192, 2}, {8193, 3}, {20000, 4}, {24576, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        sim::SimPc pc;
        auto program = makeProgram(pc);
        pc.putFile("DATA.BIN", counting(c.length));
        pc.resetDosCounts();
        // The lower-case name finds DATA.BIN, as DOS names ignore case.
        ASSERT_EQ(program.files().openFile("data.bin"), OpenResult::Opened);
        EXPECT_TRUE(program.files().fileOpen());
        EXPECT_EQ(readToEnd(program.files()), counting(c.length));
        EXPECT_FALSE(program.files().fileOpen());
        EXPECT_EQ(pc.dosCounts().read, c.dosReads);
        EXPECT_EQ(pc.dosCounts().close, 1u);
        EXPECT_EQ(pc.openHandles(), 0u);
    }
}

TEST_F(FileLayerTest, ReadingOnAfterTheEndStaysAtTheEndWithoutDos) {
    pc.putFile("EMPTY.BIN", std::vector<uint8_t>{});
    ASSERT_EQ(files().openFile("EMPTY.BIN"), OpenResult::Opened);
    uint8_t byte;
    EXPECT_FALSE(files().readFileByte(byte));
    // The first false has already closed the file. Counting from here shows that another call does
    // not ask DOS again.
    pc.resetDosCounts();
    EXPECT_FALSE(files().readFileByte(byte));
    EXPECT_EQ(pc.dosCounts().read, 0u);
    EXPECT_EQ(pc.consoleOutput(), "");
}

// The buffer goes to DOS when the byte after a full buffer arrives, and the
// rest at flushAndCloseFile (also when nothing waits).
TEST(FileLayer, WritesFullBuffersOnlyWhenTheNextByteComes) {
    struct Case {
        size_t length;
        unsigned writesBeforeFlush;
    };
    // For a length above 0 the count is (length - 1) / 8192, rounded down: 16384 bytes leave the
    // second buffer full but waiting and give 1, while 16385 give 2.
    const Case cases[] = {{0, 0}, {1, 0}, {8191, 0}, {8192, 0}, {8193, 1}, {16384, 1}, {16385, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        sim::SimPc pc;
        auto program = makeProgram(pc);
        pc.putFile("OUT.BIN", filled(50000, 0xEE));  // truncated by the create
        pc.resetDosCounts();
        program.files().createFile("OUT.BIN");
        EXPECT_TRUE(program.files().fileOpen());
        for (uint8_t byte : counting(c.length)) program.files().writeFileByte(byte);
        EXPECT_EQ(pc.dosCounts().write, c.writesBeforeFlush);
        program.files().flushAndCloseFile();
        // Exactly one more write, whatever the length; for length 0 it carries no bytes.
        EXPECT_EQ(pc.dosCounts().write, c.writesBeforeFlush + 1);
        EXPECT_FALSE(program.files().fileOpen());
        EXPECT_EQ(pc.file("OUT.BIN"), counting(c.length));
        EXPECT_EQ(pc.openHandles(), 0u);
    }
}

TEST_F(FileLayerTest, CloseFileDropsTheBufferAndDoesNothingWhenClosed) {
    files().createFile("OUT.BIN");
    // Ten bytes are far from filling the buffer, so none has reached DOS and closeFile leaves an
    // empty file.
    for (int i = 0; i < 10; ++i) files().writeFileByte(0x55);
    files().closeFile();
    EXPECT_EQ(pc.file("OUT.BIN"), std::vector<uint8_t>{});
    pc.resetDosCounts();
    files().closeFile();
    EXPECT_EQ(pc.dosCounts().close, 0u);
    EXPECT_EQ(pc.consoleOutput(), "");
}

TEST_F(FileLayerTest, WholeBufferWritesAreExactlyTheBuffer) {
    files().createFile("FILL.BIN");
    // Filled directly, past writeFileByte: writeWholeBuffer sends all FileBufferSize bytes
    // regardless, and it leaves them in place, so the second call writes the same bytes again.
    for (uint16_t i = 0; i < FileBufferSize; ++i) files().fileBuffer()[i] = 0xA5;
    files().writeWholeBuffer();
    files().writeWholeBuffer();
    files().closeFile();
    EXPECT_EQ(pc.file("FILL.BIN"), filled(2 * FileBufferSize, 0xA5));
}

TEST_F(FileLayerTest, MissingDirectoryIsPathNotFound) {
    // Unlike a missing file, a missing directory does not come back as NotFound: openFile ends the
    // run.
    EXPECT_EQ(catchExit([&] { files().openFile("NODIR\\PROG.HEX"); }), std::optional<int>(1));
    EXPECT_EQ(pc.consoleOutput(), fileErrorReport("INPUT FILE ", "Path not found"));
}

// --- every error path, with every code ---

void arrangeInputFile(sim::SimPc& pc, ProgramParts&) { pc.putFile("IN.HEX", counting(100)); }

void openAndReadAll(ProgramParts& program) {
    if (program.files().openFile("IN.HEX") == OpenResult::Opened) readToEnd(program.files());
}

// Leaves the file open with the last bytes still buffered, so the caller decides whether they are
// flushed.
void writeBytes(ProgramParts& program, size_t count) {
    program.files().createFile("OUT.BIN");
    for (size_t i = 0; i < count; ++i) program.files().writeFileByte(uint8_t(i));
}

TEST(FileLayerErrors, OpenFailsUnderInputFileForEveryCodeButNotFound) {
    // The code for file not found is left out, since openFile returns it as NotFound instead of
    // reporting it.
    expectFatalForEveryCode({"open", arrangeInputFile, failNext(sim::DosCall::Open), openAndReadAll, "INPUT FILE "},
                            DosErrorFileNotFound);
}

TEST(FileLayerErrors, ReadFailsUnderFileRead) {
    expectFatalForEveryCode(
        {"first read", arrangeInputFile, failNext(sim::DosCall::Read), openAndReadAll, "FILE READ "});
    // 9000 bytes need a second read for the last 808. One read is let through, so the failure
    // meets the refill, after bytes have already been handed out.
    expectFatalForEveryCode({"refill read", [](sim::SimPc& pc, ProgramParts&) { pc.putFile("IN.HEX", counting(9000)); },
                             failNext(sim::DosCall::Read, 1), openAndReadAll, "FILE READ "});
}

TEST(FileLayerErrors, CreateFailsUnderOutputFile) {
    expectFatalForEveryCode({"create", nullptr, failNext(sim::DosCall::Create),
                             [](ProgramParts& program) { program.files().createFile("OUT.BIN"); }, "OUTPUT FILE "});
}

TEST(FileLayerErrors, WriteOfAFullBufferFailsUnderFileWrite) {
    // The one byte beyond FileBufferSize is what sends the full buffer to DOS; without it no write
    // would take place and nothing could fail.
    expectFatalForEveryCode({"write", nullptr, failNext(sim::DosCall::Write),
                             [](ProgramParts& program) { writeBytes(program, FileBufferSize + 1); }, "FILE WRITE "});
}

TEST(FileLayerErrors, FlushFailsUnderFileWrite) {
    // Builds the action for a given count. The inner lambda copies count, as it runs after
    // flushAfter has returned.
    auto flushAfter = [](size_t count) {
        return [count](ProgramParts& program) {
            writeBytes(program, count);
            program.files().flushAndCloseFile();
        };
    };
    expectFatalForEveryCode(
        {"flush of 10 bytes", nullptr, failNext(sim::DosCall::Write), flushAfter(10), "FILE WRITE "});
    // A flush with nothing buffered still makes a DOS write, so it can fail like the others.
    expectFatalForEveryCode({"flush of nothing", nullptr, failNext(sim::DosCall::Write), flushAfter(0), "FILE WRITE "});
}

// A full disk shows as a short write and reads as code 0.
TEST(FileLayerErrors, ShortWritesAreInsufficientDiskSpace) {
    const FatalPath paths[] = {
        {"short full buffer", nullptr, diskRoomFor(100),
         [](ProgramParts& program) { writeBytes(program, FileBufferSize + 1); }, "FILE WRITE "},
        {"short flush", nullptr, diskRoomFor(100),
         [](ProgramParts& program) {
             // One byte more than the disk has room for: DOS takes 100 of 101, and that shortfall
             // alone counts as failure.
             writeBytes(program, 101);
             program.files().flushAndCloseFile();
         },
         "FILE WRITE "},
        {"short whole buffer", nullptr, diskRoomFor(FileBufferSize + 1),
         [](ProgramParts& program) {
             // Room for one whole buffer and a single byte: the first writeWholeBuffer succeeds
             // and the second comes up short.
             program.files().createFile("FILL.BIN");
             program.files().writeWholeBuffer();
             program.files().writeWholeBuffer();
         },
         "FILE WRITE "},
    };
    for (const FatalPath& path : paths) expectFatalReport(path, 0, "Insufficient disk space");
}

// A written file whose close fails may not have reached the disk whole (on
// Linux a new file takes its name only when it is closed): reported as a
// failed write.
TEST(FileLayerErrors, AFailedCloseOfAWrittenFileFailsUnderFileWrite) {
    const struct {
        // 0x1F reads with the same message as code 0, so the text speaks of disk space although
        // the close is what failed.
        uint16_t code;
        const char* message;
    } cases[] = {{DosErrorAccessDenied, "Access denied"}, {0x1F, "Insufficient disk space"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        sim::SimPc pc;
        auto program = makeProgram(pc);
        // Set before any file is open, so it waits for the first close, the one in
        // flushAndCloseFile, when DOS has already taken the ten bytes.
        pc.failCall(sim::DosCall::Close, c.code);
        auto status = catchExit([&] {
            writeBytes(program, 10);
            program.files().flushAndCloseFile();
        });
        EXPECT_EQ(status, std::optional<int>(1));
        EXPECT_EQ(pc.consoleOutput(), std::string("\r\nFILE WRITE ERROR!!!  \x07") + c.message + "\r\n\r\n");
        // The layer gives the file up even though DOS refused the close.
        EXPECT_FALSE(program.files().fileOpen());
    }
}

// The exit path closes a file being written without writing its buffer:
// the file keeps what DOS had received.
TEST(FileLayerErrors, AFileBeingWrittenKeepsWhatDosReceived) {
    sim::SimPc pc;
    auto program = makeProgram(pc);
    // Lets one write pass and fails the next. Byte 8193 triggers the first and byte 16385, the
    // last one here, the second, so the file ends up with exactly one buffer.
    pc.failCall(sim::DosCall::Write, DosErrorAccessDenied, 1);
    EXPECT_EQ(catchExit([&] { writeBytes(program, 2 * FileBufferSize + 1); }), std::optional<int>(1));
    EXPECT_EQ(pc.file("OUT.BIN").size(), FileBufferSize);
    // The run ended inside writeFileByte, so it was the exit path that closed the handle.
    EXPECT_EQ(pc.openHandles(), 0u);
}

}  // namespace
}  // namespace quil::test
