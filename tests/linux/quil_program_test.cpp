// Whole runs of the quil program in a scratch directory, without a
// terminal, with standard output captured: the console bytes must arrive
// exactly as the program wrote them, and the exit status must be the run's.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scratch_directory.h"
#include "support/setup_files.h"

namespace quil::test {
namespace {

const std::string QuilProgram = std::string(QUIL_BINARY_DIR) + "/quil";

struct QuilRun {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string output;
    std::string errors;
};

// Drains both pipes until the program has closed them.
void collect(int outputPipe, int errorPipe, QuilRun& run) {
    pollfd fds[2] = {{outputPipe, POLLIN, 0}, {errorPipe, POLLIN, 0}};
    std::string* sinks[2] = {&run.output, &run.errors};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, 60000) <= 0) return;  // a run that hangs is left to the caller to kill
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents == 0) continue;
            char buffer[4096];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, size_t(got));
            } else {
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

// Runs quil with `arguments` in `directory`, in a session of its own so that
// it has no terminal.
QuilRun runQuil(const std::string& directory, const std::vector<std::string>& arguments) {
    int output[2], errors[2];
    QuilRun run;
    if (pipe(output) != 0 || pipe(errors) != 0) return run;
    pid_t child = fork();
    if (child == 0) {
        setsid();
        int input = open("/dev/null", O_RDONLY);
        dup2(input, 0);
        dup2(output[1], 1);
        dup2(errors[1], 2);
        if (chdir(directory.c_str()) != 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(QuilProgram.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(output[1]);
    close(errors[1]);
    collect(output[0], errors[0], run);
    close(output[0]);
    close(errors[0]);
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == 0) kill(child, SIGKILL);
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const std::string Help =
    "\r\nCommand line syntax:\r\n\r\n"
    "QUIL x                 ;invoke setup menu\r\n"
    "QUIL filename x        ;download file\r\n"
    "QUIL EDIT x            ;invoke editor\r\n"
    "QUIL MONO x            ;toggle monochrome mode\r\n"
    "\r\nNote: x is an optional digit which forces the use of that setup\r\n";

class QuilProgramTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;

    void putSetupFile(const std::string& name = "QUIL.SET") {
        scratch.putFile(name, setupFileWith(makeSetup(Rom2764, Split1x1, FileIntel, 0, CacheUpdate, PortOff)));
    }
};

TEST_F(QuilProgramTest, HelpPrintsBannerAndSyntaxAndTouchesNoFile) {
    QuilRun run = runQuil(scratch.path(), {"/h"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, Banner + Help + "\r\n");
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(scratch.names().empty());
}

TEST_F(QuilProgramTest, FileErrorsShowTheirDosMessageAndEndWithStatus1) {
    scratch.makeDirectory("Sub");
    struct Case {
        const char* argument;
        const char* message;
    } cases[] = {
        {"MISSING.HEX", "File not found"},
        {"NODIR/PROG.HEX", "Path not found"},
        {"nodir\\prog.hex", "Path not found"},
        {"SUB", "Access denied"},
    };
    putSetupFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        QuilRun run = runQuil(scratch.path(), {c.argument});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("Reading input file...\r\n\r\nINPUT FILE ERROR!!!  \x07" + std::string(c.message) +
                                  "\r\n\r\n"),
                  std::string::npos)
            << run.output;
    }
}

TEST_F(QuilProgramTest, NamesAreFoundWhateverTheirCase) {
    putSetupFile("quil.set");
    scratch.putFile("Work/prog.hex", ":0400000001020304F2\r\n:00000001FF\r\n");
    QuilRun run = runQuil(scratch.path(), {"work\\prog.hex"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, Banner +
                              "Getting setup file...\r\nOpening cache file...\r\nReading input file...\r\n"
                              "Closing cache file...\r\n\r\n===== Done - 000004h bytes - highest 000003h\r\n\r\n");
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"QUIL.BIN", "Work", "quil.set"}));
    std::string image = scratch.file("QUIL.BIN");
    ASSERT_EQ(image.size(), 8192u);
    EXPECT_EQ(image.substr(0, 5), std::string("\x01\x02\x03\x04\xFF", 5));

    // The second run updates the cache file it finds, also under another case.
    std::rename((scratch / "QUIL.BIN").c_str(), (scratch / "quil.bin").c_str());
    QuilRun again = runQuil(scratch.path(), {"WORK/PROG.HEX"});
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("Opening cache file..."), std::string::npos) << again.output;
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"Work", "quil.bin", "quil.set"}));
}

// Without a terminal the menu cannot be shown: a run that would open it is
// refused with a line on stderr and status 1, and writes no file.
TEST_F(QuilProgramTest, WithoutATerminalARunThatNeedsTheMenuIsRefused) {
    struct Case {
        bool setupFile;
        std::vector<std::string> arguments;
        const char* complaint;
    } cases[] = {
        {false, {}, "quil: no terminal for the setup menu, and no QUIL.SET in this directory"},
        {false, {"PROG.HEX", "3"}, "quil: no terminal for the setup menu, and no QUIL.SET in this directory"},
        {false, {"EDIT"}, "quil: no terminal for the setup menu, and no QUIL.SET in this directory"},
        {true, {}, "quil: the setup menu needs a terminal, and there is none\n"},
        {true, {"4"}, "quil: the setup menu needs a terminal, and there is none\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setupFile << " " << c.arguments.size());
        ScratchDirectory dir;
        if (c.setupFile)
            dir.putFile("QUIL.SET", setupFileWith(makeSetup(Rom2764, Split1x1, FileIntel, 0, CacheUpdate, PortOff)));
        const std::vector<std::string> before = dir.names();
        QuilRun run = runQuil(dir.path(), c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors.rfind(c.complaint, 0), 0u) << run.errors;
        EXPECT_EQ(dir.names(), before);
    }
    // A QUIL.SET of the wrong length, or of the right length with a code
    // the program does not accept, counts as none.
    const std::vector<uint8_t> good = setupFileWith(makeSetup(Rom2764, Split1x1, FileIntel, 0, CacheUpdate, PortOff));
    std::string outOfRange(good.begin(), good.end());
    outOfRange[0] = char(RomTypeCount);
    for (const std::string& bad : {std::string(91, '\0'), outOfRange}) {
        scratch.putFile("QUIL.SET", bad);
        QuilRun run = runQuil(scratch.path(), {"PROG.HEX"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors.rfind("quil: no terminal for the setup menu, and no QUIL.SET", 0), 0u) << run.errors;
        EXPECT_EQ(scratch.file("QUIL.SET"), bad);
    }
}

TEST_F(QuilProgramTest, WithoutATerminalRunsThatNeedNoMenuGoOn) {
    EXPECT_EQ(runQuil(scratch.path(), {"/h"}).status, 0);
    QuilRun mono = runQuil(scratch.path(), {"MONO"});  // works on zero settings, as always
    EXPECT_EQ(mono.status, 0);
    EXPECT_NE(mono.output.find("Monochrome mode is ON"), std::string::npos);
    putSetupFile();
    QuilRun edit = runQuil(scratch.path(), {"EDIT"});  // the editor is left as with Esc
    EXPECT_EQ(edit.status, 0) << edit.output << edit.errors;
    EXPECT_EQ(edit.errors, "");
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

// A download run with the port Off, for each cache mode: the status lines
// and the summary byte for byte, and the image left in QUIL.BIN.
TEST_F(QuilProgramTest, DownloadRunPrintsItsLinesAndSummaryForEachCacheMode) {
    struct Case {
        uint8_t cacheMode;
        const char* cacheLine;
        const char* summary;
        uint8_t fill;
    } cases[] = {
        {CacheUpdate, "Opening cache file...", "===== Done - 000011h bytes - highest 000100h", 0x5A},
        {CacheNewFF, "Creating cache file...", "===== Done - 000011h bytes - highest 000100h", 0xFF},
        {CacheNew00, "Creating cache file...", "===== Done - 000011h new bytes - highest 000100h", 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cacheLine);
        ScratchDirectory dir;
        dir.putFile("quil.set", setupFileWith(makeSetup(Rom2764, Split1x1, FileIntel, 0, c.cacheMode, PortOff)));
        dir.putFile("Quil.Bin", std::vector<uint8_t>(8192, 0x5A));
        // 16 bytes at 00F0 and one at 0100.
        const std::string hex =
            ":1000F000000102030405060708090A0B0C0D0E0F88\r\n"
            ":01010000AA54\r\n"
            ":00000001FF\r\n";
        dir.putFile("prog.hex", std::vector<uint8_t>(hex.begin(), hex.end()));
        QuilRun run = runQuil(dir.path(), {"PROG.HEX"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, Banner + "Getting setup file...\r\n" + c.cacheLine +
                                  "\r\nReading input file...\r\nClosing cache file...\r\n\r\n" + c.summary +
                                  "\r\n\r\n");
        EXPECT_EQ(run.errors, "");
        const std::string image = dir.file("Quil.Bin");
        ASSERT_EQ(image.size(), 8192u);
        for (size_t a = 0; a < image.size(); ++a) {
            uint8_t expected = a >= 0xF0 && a < 0x100 ? uint8_t(a - 0xF0) : a == 0x100 ? 0xAA : c.fill;
            ASSERT_EQ(uint8_t(image[a]), expected) << "address " << a;
        }
        EXPECT_EQ(dir.names().size(), 3u);  // the existing QUIL.BIN was reused, whatever its case
    }
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

// The Linux options: help and version on stdout with status 0, an unknown
// option on stderr with status 2; none of them touches a file. After "--" a
// word that starts with "-" is a file name again.
TEST_F(QuilProgramTest, LinuxOptionsTouchNoFile) {
    putSetupFile();
    const std::string setupBefore = scratch.file("QUIL.SET");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* outputStart;
        const char* errors;
    } cases[] = {
        {{"--help"}, 0, "Usage: quil [options]", ""},
        {{"-h"}, 0, "Usage: quil [options]", ""},
        {{"PROG.HEX", "-h", "3"}, 0, "Usage: quil [options]", ""},
        {{"--version"}, 0, "quil 1.9 ", ""},
        {{"-x"}, 2, "", "quil: unknown option -x\nTry 'quil --help' for more information.\n"},
        {{"EDIT", "--edit"}, 2, "", "quil: unknown option --edit\nTry 'quil --help' for more information.\n"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& word : c.arguments) shown += "[" + word + "]";
        SCOPED_TRACE(shown);
        QuilRun run = runQuil(scratch.path(), c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output.rfind(c.outputStart, 0), 0u) << run.output;
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(scratch.names(), std::vector<std::string>{"QUIL.SET"});
        EXPECT_EQ(scratch.file("QUIL.SET"), setupBefore);
    }
}

TEST_F(QuilProgramTest, AfterTwoDashesAFileMayStartWithADash) {
    putSetupFile();
    scratch.putFile("-X", ":0100000042BD\r\n:00000001FF\r\n");
    QuilRun run = runQuil(scratch.path(), {"--", "-x"});
    EXPECT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_NE(run.output.find("===== Done - 000001h bytes\r\n"), std::string::npos) << run.output;
    EXPECT_EQ(scratch.file("QUIL.BIN").substr(0, 2), "\x42\xFF");
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

// With standard output in a pipe, each fatal error is also one line on
// standard error naming the program, the file and the message; standard
// output keeps its bytes.
TEST_F(QuilProgramTest, FatalErrorsAreAlsoOneLineOnStandardError) {
    putSetupFile();
    scratch.makeDirectory("SUB");
    scratch.putFile("BAD.HEX", ":0400000001020304F3\r\n");
    // clang-format off
    struct Case {
        const char* argument;
        const char* outputEnd;
        const char* errors;
    } cases[] = {
        {"MISSING.HEX", "INPUT FILE ERROR!!!  \x07" "File not found\r\n\r\n",
         "quil: MISSING.HEX: input file error: File not found\n"},
        {"SUB", "INPUT FILE ERROR!!!  \x07" "Access denied\r\n\r\n", "quil: SUB: input file error: Access denied\n"},
        {"BAD.HEX", "ERROR!!!  \x07" "Incorrect Intel Hex format\r\n", "quil: BAD.HEX: Incorrect Intel Hex format\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        QuilRun run = runQuil(scratch.path(), {c.argument});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.outputEnd), std::string::npos) << run.output;
        EXPECT_EQ(run.errors, c.errors);
    }
    QuilRun good = runQuil(scratch.path(), {"/h"});
    EXPECT_EQ(good.errors, "");
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

const std::string OneByte42 = ":0100000042BD\r\n:00000001FF\r\n";

// Paths the DOS command tail cannot carry reach the file as typed.
TEST_F(QuilProgramTest, PathsWithBlanksAndPathsLongerThanTheTailAreLoaded) {
    putSetupFile();
    const std::string longPath = "a directory with a rather long name/and another one inside it/the program file.hex";
    ASSERT_GT(longPath.size(), 64u);
    scratch.putFile("my dir/prog 1.hex", OneByte42);
    scratch.putFile(longPath, ":0100010043BB\r\n:00000001FF\r\n");
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"my dir/prog 1.hex"}, {"0", longPath}}) {
        SCOPED_TRACE(arguments.back());
        QuilRun run = runQuil(scratch.path(), arguments);
        EXPECT_EQ(run.status, 0) << run.output << run.errors;
        EXPECT_NE(run.output.find("===== Done - 000001h bytes"), std::string::npos) << run.output;
    }
    EXPECT_EQ(scratch.file("QUIL.BIN").substr(0, 3), "\x42\x43\xFF");
    // A missing one is named as typed.
    QuilRun missing = runQuil(scratch.path(), {"my dir/prog 2.hex"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.errors, "quil: my dir/prog 2.hex: input file error: File not found\n");
}

TEST_F(QuilProgramTest, ANameInExactlyTheCaseTypedComesFirst) {
    putSetupFile();
    scratch.putFile("Prog.Hex", ":0100000011EE\r\n:00000001FF\r\n");
    scratch.putFile("prog.hex", ":0100000022DD\r\n:00000001FF\r\n");
    struct Case {
        const char* typed;
        char byte;
    } cases[] = {{"prog.hex", '\x22'}, {"Prog.Hex", '\x11'}, {"PROG.HEX", '\x11'}};  // no exact match: byte order
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QuilRun run = runQuil(scratch.path(), {c.typed});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(scratch.file("QUIL.BIN")[0], c.byte);
    }
}

TEST_F(QuilProgramTest, ACommandLineThatCannotFitIsRefused) {
    putSetupFile();
    QuilRun run = runQuil(scratch.path(), std::vector<std::string>(22, "ab"));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors.rfind("quil: the command line is too long", 0), 0u) << run.errors;
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"QUIL.SET"});
}

}  // namespace
}  // namespace quil::test
