// A ppdev port's life: opened and claimed at first use, data written and
// status read through the device, released and closed at the end of the
// run, at exit and on a signal (system calls stood in for); and a port that
// cannot be used: reported once, with the group that grants access when
// permissions are the reason, then a constant status.
#include "linux/ppdev_port.h"

#include <errno.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linux/signal_guard.h"
#include "scratch_directory.h"

namespace quil::host {
namespace {

// Stands in for the device: every call is noted as a letter (O open, C
// claim, W write with its byte, S status read, R release, X close), in the
// log or, inside a child process, down a pipe (a write is safe in a signal
// handler).
class RecordingSystem final : public PpdevSystem {
public:
    static constexpr int Descriptor = 42;
    std::string log;
    int pipe = -1;
    uint8_t statusValue = 0x7F;
    int claimError = 0;

    int open(const char*, int) override {
        note('O');
        return Descriptor;
    }
    int ioctl(int descriptor, unsigned long request, void* argument) override {
        if (descriptor != Descriptor) return fault();
        if (request == PPCLAIM) {
            note('C');
            if (claimError == 0) return 0;
            errno = claimError;
            return -1;
        }
        if (request == PPWDATA) {
            note('W');
            note(char('0' + (*static_cast<unsigned char*>(argument) & 7)));
            return 0;
        }
        if (request == PPRSTATUS) {
            note('S');
            *static_cast<unsigned char*>(argument) = statusValue;
            return 0;
        }
        if (request == PPRELEASE) {
            note('R');
            return 0;
        }
        return fault();
    }
    int close(int descriptor) override {
        note(descriptor == Descriptor ? 'X' : '?');
        return 0;
    }

private:
    void note(char letter) {
        if (pipe >= 0) {
            (void)!::write(pipe, &letter, 1);
        } else {
            log += letter;
        }
    }
    int fault() {
        note('?');
        errno = EINVAL;
        return -1;
    }
};

class PpdevPortTest : public ::testing::Test {
protected:
    test::ScratchDirectory scratch;
    std::vector<std::string> reports;
    PpdevPort::Report report = [this](const std::string& line) { reports.push_back(line); };
};

TEST_F(PpdevPortTest, OpensAndClaimsAtFirstUseAndReleasesAtTheEnd) {
    RecordingSystem system;
    {
        PpdevPort port("/dev/parport0", "LPT1", report, system);
        EXPECT_EQ(system.log, "");  // a run that never touches the port never asks for it
        port.writeData(0xFE);
        port.writeData(0xFC);
        EXPECT_EQ(port.readStatus(), 0x7F);
        system.statusValue = 0x80;
        EXPECT_EQ(port.readStatus(), 0x80);
        EXPECT_EQ(port.lastData(), 0xFC);
        EXPECT_EQ(system.log, "OCW6W4SS");
        port.release();
        EXPECT_EQ(system.log, "OCW6W4SSRX");
        port.release();        // nothing held: no call
        port.writeData(0x01);  // used again: claimed again
        EXPECT_EQ(system.log, "OCW6W4SSRXOCW1");
    }
    EXPECT_EQ(system.log, "OCW6W4SSRXOCW1RX");  // the port goes: released and closed
    EXPECT_TRUE(reports.empty());
}

TEST_F(PpdevPortTest, AFailedClaimClosesTheDeviceAndIsReportedOnce) {
    RecordingSystem system;
    system.claimError = EBUSY;
    PpdevPort port("/dev/parport1", "LPT2", report, system);
    port.writeData(0xFE);
    EXPECT_EQ(port.readStatus(), PpdevPort::UnusableStatus);
    port.writeData(0xFC);
    EXPECT_EQ(system.log, "OCX");  // never released: it was never claimed
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("quil: cannot claim /dev/parport1 (LPT2): ", 0), 0u) << reports[0];
}

// In a child: a claimed port, the programs' release hook on the signal
// guard, then the end the test asks for. What the device saw comes back
// down a pipe.
std::string childLog(void (*end)()) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        ::close(fds[0]);
        auto* system = new RecordingSystem;  // left to the end, as the program's machine is
        system->pipe = fds[1];
        auto* port = new PpdevPort("/dev/parport0", "LPT1", nullptr, *system);
        SignalGuard::install();
        SignalGuard::addHook([](void* p) { static_cast<PpdevPort*>(p)->release(); }, port);
        port->writeData(0x05);
        end();
        _exit(99);
    }
    ::close(fds[1]);
    std::string log;
    char letter;
    while (read(fds[0], &letter, 1) == 1) log += letter;
    ::close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) log += " signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) log += " exit " + std::to_string(WEXITSTATUS(status));
    return log;
}

TEST_F(PpdevPortTest, IsReleasedWhenTheProcessIsKilled) {
    EXPECT_EQ(childLog([] { raise(SIGTERM); }), "OCW5RX signal 15");
    EXPECT_EQ(childLog([] { raise(SIGINT); }), "OCW5RX signal 2");
}

TEST_F(PpdevPortTest, IsReleasedWhenTheProcessExitsWithoutItsDestructors) {
    EXPECT_EQ(childLog([] { exit(3); }), "OCW5RX exit 3");
}

TEST_F(PpdevPortTest, ANodeWithoutPermissionNamesItsGroup) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root, which ignores file permissions";
    scratch.putFile("parport0", "");
    chmod((scratch / "parport0").c_str(), 0);
    PpdevPort port(scratch / "parport0", "LPT1", report);
    EXPECT_EQ(port.readStatus(), PpdevPort::UnusableStatus);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("cannot open"), std::string::npos) << reports[0];
    if (getegid() != 0) {
        EXPECT_NE(reports[0].find("group"), std::string::npos) << reports[0];
    }
}

TEST_F(PpdevPortTest, ADeviceThatIsNoPortIsGivenUpAfterOneReport) {
    scratch.putFile("parport2", "");
    PpdevPort port(scratch / "parport2", "LPT3", report);
    port.writeData(0xFE);
    port.writeData(0xFC);
    EXPECT_EQ(port.readStatus(), PpdevPort::UnusableStatus);
    EXPECT_EQ(port.readStatus(), PpdevPort::UnusableStatus);
    EXPECT_TRUE(port.unusable());
    EXPECT_EQ(port.lastData(), 0xFC);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("quil: cannot claim " + (scratch / "parport2") + " (LPT3): ", 0), 0u) << reports[0];
    port.release();  // nothing held: harmless, and again
    port.release();
}

TEST_F(PpdevPortTest, AMissingNodeIsReportedWhenFirstUsed) {
    PpdevPort port(scratch / "parport9", "LPT4", report);
    EXPECT_TRUE(reports.empty());
    port.writeData(0x12);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("No such file or directory"), std::string::npos) << reports[0];
}

}  // namespace
}  // namespace quil::host
