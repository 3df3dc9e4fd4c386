// Line-mode console output: bytes reach standard output at the end of each
// line at the latest, exactly as sent; and in a whole run the status line
// "Downloading..." is out while the download it announces is still going.
#include "linux/console_output.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scratch_directory.h"
#include "support/setup_files.h"

namespace quil::host {
namespace {

// What can be read from a non-blocking descriptor right now.
std::string readWaiting(int fd) {
    std::string got;
    char chunk[4096];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) return got;
        got.append(chunk, size_t(n));
    }
}

class Pipe {
public:
    Pipe() { EXPECT_EQ(pipe2(ends_, O_NONBLOCK | O_CLOEXEC), 0); }
    ~Pipe() {
        closeEnd(0);
        closeEnd(1);
    }
    int readEnd() const { return ends_[0]; }
    int writeEnd() const { return ends_[1]; }
    void closeEnd(int which) {
        if (ends_[which] >= 0) close(ends_[which]);
        ends_[which] = -1;
    }

private:
    int ends_[2] = {-1, -1};
};

TEST(ConsoleOutputTest, ALineGoesOutWhenItEndsAndNotBefore) {
    Pipe out;
    ConsoleOutput console(out.writeEnd());
    // clang-format off
    struct Step {
        std::string sent;
        std::string appears;  // on standard output after the step
    } steps[] = {
        {"Downloading...", ""},
        {"\r", ""},
        {"\n", "Downloading...\r\n"},
        {"\r\nERROR!!!  \x07", "\r\n"},
        {"Access denied\r\n", "ERROR!!!  \x07" "Access denied\r\n"},
        {std::string("\xff\x00\x1b", 3), ""},
    };
    // clang-format on
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "after " << testing::PrintToString(step.sent));
        for (char c : step.sent) console.put(uint8_t(c));
        EXPECT_EQ(readWaiting(out.readEnd()), step.appears);
    }
    console.flush();
    EXPECT_EQ(readWaiting(out.readEnd()), std::string("\xff\x00\x1b", 3));
}

TEST(ConsoleOutputTest, AFullBufferGoesOutBeforeTheLineEnds) {
    Pipe out;
    ConsoleOutput console(out.writeEnd());
    for (size_t i = 0; i < ConsoleOutput::BufferSize; ++i) console.put('.');
    EXPECT_EQ(readWaiting(out.readEnd()), "");
    console.put('!');
    EXPECT_EQ(readWaiting(out.readEnd()), std::string(ConsoleOutput::BufferSize, '.'));
    console.put('\n');
    EXPECT_EQ(readWaiting(out.readEnd()), "!\n");
}

double secondsSince(const timespec& start) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
}

// quil-sim writes its port trace into a FIFO that nobody reads, so the
// download stops half way when the FIFO is full; the lines before it must
// be on standard output by then.
TEST(ConsoleOutputTest, DownloadingIsOnTheOutputWhileTheDownloadIsHeldHalfWay) {
    test::ScratchDirectory scratch;
    scratch.putFile("QUIL.SET",
                    test::setupFileWith(test::makeSetup(Rom27256, Split1x2, FileBinary, 0, CacheUpdate, PortAuto)));
    scratch.putFile("PROG.BIN", std::string(0x10000, '\x5a'));
    ASSERT_EQ(mkfifo((scratch / "trace").c_str(), 0600), 0);
    int trace = open((scratch / "trace").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(trace, 0);
    Pipe out;

    const std::string program = std::string(QUIL_BINARY_DIR) + "/quil-sim";
    pid_t child = fork();
    if (child == 0) {
        setsid();
        dup2(open("/dev/null", O_RDWR), 0);
        dup2(out.writeEnd(), 1);
        if (chdir(scratch.path().c_str()) != 0) _exit(126);
        execl(program.c_str(), program.c_str(), "--trace", "trace", "PROG.BIN", nullptr);
        _exit(127);
    }
    out.closeEnd(1);

    std::string output;
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (output.find("Downloading...\r\n") == std::string::npos && secondsSince(start) < 20) {
        pollfd ready{out.readEnd(), POLLIN, 0};
        poll(&ready, 1, 100);
        output += readWaiting(out.readEnd());
    }
    EXPECT_NE(output.find("Reading input file...\r\nDownloading...\r\n"), std::string::npos) << output;
    // Held: the trace has filled the FIFO and the run goes no further.
    usleep(300 * 1000);
    output += readWaiting(out.readEnd());
    EXPECT_EQ(output.find("Closing cache file..."), std::string::npos) << output;
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the download was not held";

    // Let it go on: read the trace to its end, then the run finishes.
    int flags = fcntl(trace, F_GETFL);
    fcntl(trace, F_SETFL, flags & ~O_NONBLOCK);
    std::vector<char> sink(1 << 16);
    while (read(trace, sink.data(), sink.size()) > 0) {}
    close(trace);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    output += readWaiting(out.readEnd());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("Closing cache file...\r\n\r\n===== Done - "), std::string::npos) << output;
}

}  // namespace
}  // namespace quil::host
