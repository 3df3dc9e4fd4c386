// Whole runs of build/quil on QUIL.SET and QUIL.BIN that cannot be written
// or are not what they should be: a save that fails (a file-size limit of
// 0, a full disk, a kill half way) keeps the old file byte for byte and
// leaves nothing beside it; a FIFO, a device or a directory in their place
// ends the run at once with Access denied and status 1; a link to a file
// elsewhere is replaced, and the file it led to is not written.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "private_tmpfs.h"
#include "scratch_directory.h"
#include "support/setup_files.h"

namespace quil::test {
namespace {

const std::string Quil = std::string(QUIL_BINARY_DIR) + "/quil";

struct QuilRun {
    int status = -1;  // exit status; -1 when it did not end by itself
    std::string output;
    bool timedOut = false;
};

struct RunOptions {
    bool noFileSize = false;  // a file-size limit of 0
    int writeDelayMs = 0;     // every write to a file slowed by this much
    double timeoutSeconds = 10;
    // Called with the output so far; true kills the program at once.
    bool (*killWhen)(const std::string& output) = nullptr;
};

double secondsSince(const timespec& start) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
}

// Runs quil in `directory` with standard output to a pipe; uses no test
// assertions, so that a child process can run it too.
QuilRun runQuil(const std::string& directory, const std::vector<std::string>& words, const RunOptions& options = {}) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        setsid();
        dup2(open("/dev/null", O_RDWR), 0);
        dup2(out[1], 1);
        dup2(open("/dev/null", O_WRONLY), 2);
        if (chdir(directory.c_str()) != 0) _exit(126);
        if (options.noFileSize) {
            rlimit none{0, 0};
            setrlimit(RLIMIT_FSIZE, &none);
        }
        if (options.writeDelayMs > 0) {
            setenv("LD_PRELOAD", QUIL_SLOW_WRITES, 1);
            setenv("QUIL_TEST_WRITE_DELAY_MS", std::to_string(options.writeDelayMs).c_str(), 1);
        }
        std::vector<char*> argv{const_cast<char*>(Quil.c_str())};
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    QuilRun run;
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        pollfd ready{out[0], POLLIN, 0};
        poll(&ready, 1, 50);
        char chunk[4096];
        ssize_t got = (ready.revents & (POLLIN | POLLHUP)) ? read(out[0], chunk, sizeof chunk) : -1;
        if (got == 0) break;
        if (got > 0) run.output.append(chunk, size_t(got));
        bool kill = options.killWhen != nullptr && options.killWhen(run.output);
        if (kill || secondsSince(start) > options.timeoutSeconds) {
            run.timedOut = !kill;
            ::kill(child, SIGKILL);
            break;
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string errorLine(const std::string& prefix, const std::string& message) {
    return "\r\n" + prefix + "ERROR!!!  \x07" + message + "\r\n";
}

std::string bytesOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A QUIL.SET with setup 0 for a 32 KB image (one 27256) in the given cache
// mode, binary input, port off.
std::string setupFileFor(uint8_t cacheMode) {
    return bytesOf(setupFileWith(makeSetup(Rom27256, Split1x1, FileBinary, 0, cacheMode, PortOff)));
}

const std::string OldImage(0x8000, '\xab');

// The runs that write one of the two files, and what each must keep.
struct SavingRun {
    const char* what;
    std::vector<std::string> words;
    const char* keptFile;
};

const SavingRun SavingRuns[] = {
    {"the mono toggle saves QUIL.SET", {"MONO"}, "QUIL.SET"},
    {"a New(FF) download run creates QUIL.BIN", {"PROG.BIN"}, "QUIL.BIN"},
};

void prepareSavingRun(const ScratchDirectory& scratch, const std::string& directory) {
    std::filesystem::create_directories(directory);
    std::ofstream(directory + "/QUIL.SET", std::ios::binary) << setupFileFor(CacheNewFF);
    std::ofstream(directory + "/QUIL.BIN", std::ios::binary) << OldImage;
    std::ofstream(directory + "/PROG.BIN", std::ios::binary) << std::string(16, '\x11');
    (void)scratch;
}

std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::vector<std::string> FilesBefore{"PROG.BIN", "QUIL.BIN", "QUIL.SET"};

TEST(OwnFilesTest, ASaveUnderAFileSizeLimitOfZeroKeepsTheOldFile) {
    for (const SavingRun& saving : SavingRuns) {
        SCOPED_TRACE(saving.what);
        ScratchDirectory scratch;
        prepareSavingRun(scratch, scratch.path());
        std::string before = scratch.file(saving.keptFile);
        RunOptions options;
        options.noFileSize = true;
        QuilRun run = runQuil(scratch.path(), saving.words, options);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(errorLine("FILE WRITE ", "Insufficient disk space")), std::string::npos)
            << run.output;
        EXPECT_TRUE(scratch.file(saving.keptFile) == before) << saving.keptFile << " changed";
        EXPECT_EQ(scratch.names(), FilesBefore);
    }
}

// In a mount namespace of its own, on a small tmpfs filled up: the child
// runs quil there and copies back what the test looks at.
int runOnFullDisk(const ScratchDirectory& scratch, const SavingRun& saving) {
    std::string disk = scratch / "disk";
    if (!mountPrivateTmpfs(disk, "128k")) return CannotMount;
    prepareSavingRun(scratch, disk);
    {
        std::ofstream filler(disk + "/FILLER", std::ios::binary);
        std::string block(4096, 'f');
        for (int i = 0; i < 64 && filler.write(block.data(), long(block.size())); ++i) filler.flush();
    }
    std::ofstream(scratch / "before", std::ios::binary) << fileText(disk + "/" + saving.keptFile);
    QuilRun run = runQuil(disk, saving.words);
    std::ofstream(scratch / "output", std::ios::binary) << run.output;
    std::ofstream(scratch / "after", std::ios::binary) << fileText(disk + "/" + saving.keptFile);
    std::ofstream names(scratch / "names");
    for (const std::string& name : namesIn(disk)) names << name << "\n";
    return run.status;
}

TEST(OwnFilesTest, ASaveOnAFullDiskKeepsTheOldFile) {
    for (const SavingRun& saving : SavingRuns) {
        SCOPED_TRACE(saving.what);
        ScratchDirectory scratch;
        scratch.makeDirectory("disk");
        pid_t child = fork();
        if (child == 0) _exit(runOnFullDisk(scratch, saving));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == CannotMount) GTEST_SKIP() << "cannot mount a small tmpfs here (no mount namespace)";
        EXPECT_EQ(WEXITSTATUS(status), 1);
        std::string output = scratch.file("output");
        EXPECT_NE(output.find(errorLine("FILE WRITE ", "Insufficient disk space")), std::string::npos) << output;
        EXPECT_TRUE(scratch.file("after") == scratch.file("before")) << saving.keptFile << " changed";
        EXPECT_EQ(scratch.file("names"), "FILLER\nPROG.BIN\nQUIL.BIN\nQUIL.SET\n");
    }
}

// Every write to a file takes 2 s; the run is killed once it has said that
// it saves, which is while the new QUIL.SET is being written.
TEST(OwnFilesTest, AKillDuringTheSaveKeepsTheOldSetupFileAndTheNextSaveWorks) {
    ScratchDirectory scratch;
    prepareSavingRun(scratch, scratch.path());
    std::string before = scratch.file("QUIL.SET");
    RunOptions slowed;
    slowed.writeDelayMs = 2000;
    slowed.killWhen = [](const std::string& output) {
        if (output.find("Saving setup file...\r\n") == std::string::npos) return false;
        usleep(300 * 1000);
        return true;
    };
    QuilRun killed = runQuil(scratch.path(), {"MONO"}, slowed);
    EXPECT_FALSE(killed.timedOut);
    EXPECT_EQ(killed.status, -1) << killed.output;
    EXPECT_EQ(scratch.file("QUIL.SET"), before);

    QuilRun next = runQuil(scratch.path(), {"MONO"});
    EXPECT_EQ(next.status, 0) << next.output;
    std::string after = scratch.file("QUIL.SET");
    ASSERT_EQ(after.size(), SetupFileSize);
    EXPECT_EQ(after[90], '\x01');  // the mono flag, toggled
    EXPECT_EQ(after.substr(0, 90), before.substr(0, 90));
    EXPECT_EQ(scratch.names(), FilesBefore);  // nothing left of the killed run
}

// What takes the place of QUIL.SET or QUIL.BIN, and the run on it. (A
// download run with a QUIL.SET that is not a file is refused before it
// starts when there is no terminal for the menu, as in these runs; the mono
// toggle opens it whatever.)
struct NotAFile {
    const char* what;
    const char* name;  // QUIL.SET or QUIL.BIN
    enum Kind { Fifo, LinkToFifo, LinkToDevZero, Directory } kind;
    uint8_t cacheMode;
    std::vector<std::string> words;
    const char* prefix;  // of the error line
};

TEST(OwnFilesTest, AFifoADeviceOrADirectoryEndsTheRunAtOnceWithAccessDenied) {
    // clang-format off
    const NotAFile cases[] = {
        {"QUIL.SET a FIFO, mono toggle", "QUIL.SET", NotAFile::Fifo, CacheUpdate, {"MONO"}, "INPUT FILE "},
        {"QUIL.SET a link to a FIFO", "QUIL.SET", NotAFile::LinkToFifo, CacheUpdate, {"MONO"}, "INPUT FILE "},
        {"QUIL.SET a link to /dev/zero", "QUIL.SET", NotAFile::LinkToDevZero, CacheUpdate, {"MONO"}, "INPUT FILE "},
        {"QUIL.SET a directory", "QUIL.SET", NotAFile::Directory, CacheUpdate, {"MONO"}, "INPUT FILE "},
        {"QUIL.BIN a FIFO, Update", "QUIL.BIN", NotAFile::Fifo, CacheUpdate, {"PROG.BIN"}, "INPUT FILE "},
        {"QUIL.BIN a FIFO, New(FF)", "QUIL.BIN", NotAFile::Fifo, CacheNewFF, {"PROG.BIN"}, "OUTPUT FILE "},
        {"QUIL.BIN a FIFO, editor", "QUIL.BIN", NotAFile::Fifo, CacheNewFF, {"EDIT"}, "INPUT FILE "},
        {"QUIL.BIN a link to /dev/zero, Update", "QUIL.BIN", NotAFile::LinkToDevZero, CacheUpdate, {"PROG.BIN"},
         "INPUT FILE "},
        {"QUIL.BIN a link to /dev/zero, New(00)", "QUIL.BIN", NotAFile::LinkToDevZero, CacheNew00, {"PROG.BIN"},
         "OUTPUT FILE "},
        {"QUIL.BIN a directory, Update", "QUIL.BIN", NotAFile::Directory, CacheUpdate, {"PROG.BIN"}, "INPUT FILE "},
        {"QUIL.BIN a directory, New(FF)", "QUIL.BIN", NotAFile::Directory, CacheNewFF, {"PROG.BIN"}, "OUTPUT FILE "},
    };
    // clang-format on
    for (const NotAFile& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory scratch;
        if (std::string(c.name) != "QUIL.SET") scratch.putFile("QUIL.SET", setupFileFor(c.cacheMode));
        scratch.putFile("PROG.BIN", std::string(16, '\x11'));
        std::string path = scratch / c.name;
        if (c.kind == NotAFile::Fifo) {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        }
        if (c.kind == NotAFile::LinkToFifo) {
            ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0600), 0);
            ASSERT_EQ(symlink("fifo", path.c_str()), 0);
        }
        if (c.kind == NotAFile::LinkToDevZero) {
            ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
        }
        if (c.kind == NotAFile::Directory) scratch.makeDirectory(c.name);
        std::vector<std::string> namesBefore = scratch.names();
        RunOptions options;
        options.timeoutSeconds = 5;
        QuilRun run = runQuil(scratch.path(), c.words, options);
        EXPECT_FALSE(run.timedOut) << "the run blocked";
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(errorLine(c.prefix, "Access denied")), std::string::npos) << run.output;
        EXPECT_EQ(scratch.names(), namesBefore);
        struct stat info;
        ASSERT_EQ(lstat(path.c_str(), &info), 0);
        EXPECT_EQ(S_ISFIFO(info.st_mode), c.kind == NotAFile::Fifo);
        EXPECT_EQ(S_ISLNK(info.st_mode), c.kind == NotAFile::LinkToDevZero || c.kind == NotAFile::LinkToFifo);
        EXPECT_EQ(S_ISDIR(info.st_mode), c.kind == NotAFile::Directory);
    }
}

TEST(OwnFilesTest, ALinkToAFileElsewhereIsReplacedAndThatFileIsNotWritten) {
    for (const SavingRun& saving : SavingRuns) {
        SCOPED_TRACE(saving.what);
        ScratchDirectory scratch;
        prepareSavingRun(scratch, scratch / "work");
        const std::string outside = "fourteen bytes";
        scratch.putFile("elsewhere/kept", outside);
        std::string link = scratch / ("work/" + std::string(saving.keptFile));
        std::string linked = std::string(saving.keptFile) == "QUIL.SET" ? fileText(link) : "";
        if (!linked.empty()) scratch.putFile("elsewhere/kept", linked);  // a setup file that loads
        std::filesystem::remove(link);
        ASSERT_EQ(symlink("../elsewhere/kept", link.c_str()), 0);
        std::string outsideBefore = scratch.file("elsewhere/kept");

        QuilRun run = runQuil(scratch / "work", saving.words);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(scratch.file("elsewhere/kept"), outsideBefore);
        struct stat info;
        ASSERT_EQ(lstat(link.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode)) << "the new file takes the name in the working directory";
        size_t expectedSize = std::string(saving.keptFile) == "QUIL.SET" ? SetupFileSize : OldImage.size();
        EXPECT_EQ(size_t(info.st_size), expectedSize);
    }
}

// Input files are no concern of these checks: one reached through a link
// to another directory, or one that is a FIFO, is read as before.
TEST(OwnFilesTest, AnInputFileIsStillReadThroughALinkOrFromAFifo) {
    for (bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link");
        ScratchDirectory scratch;
        scratch.putFile("work/QUIL.SET", setupFileFor(CacheNewFF));
        std::string input = scratch / "work/PROG.BIN";
        pid_t writer = -1;
        if (fifo) {
            ASSERT_EQ(mkfifo(input.c_str(), 0600), 0);
            writer = fork();
            if (writer == 0) {
                int fd = open(input.c_str(), O_WRONLY);
                _exit(fd >= 0 && write(fd, "\x11\x22", 2) == 2 ? 0 : 1);
            }
        } else {
            scratch.putFile("elsewhere/prog.bin", std::string("\x11\x22"));
            ASSERT_EQ(symlink("../elsewhere/prog.bin", input.c_str()), 0);
        }
        QuilRun run = runQuil(scratch / "work", {"PROG.BIN"});
        if (writer > 0) waitpid(writer, nullptr, 0);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("===== Done - 000002h bytes - highest 000001h"), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace quil::test
