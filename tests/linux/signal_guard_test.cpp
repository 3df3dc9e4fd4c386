// The signal guard: hooks run, then the process ends by the same signal.
#include "linux/signal_guard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace quil::host {
namespace {

int reportFd = -1;  // the pipe the child's hooks write into

// Each hook writes a single letter, so the pipe shows which hooks ran and in what order. write()
// is async-signal-safe and may therefore be called from a signal handler.
void reportA() { (void)!write(reportFd, "A", 1); }
void reportB() { (void)!write(reportFd, "B", 1); }
void reportContext(void* context) { (void)!write(reportFd, static_cast<const char*>(context), 1); }

// The status is the raw value from waitpid, to be taken apart with WIFEXITED, WIFSIGNALED and
// their companions.
struct ChildEnd {
    int status;
    std::string hooksRun;
};

// Runs `body` in a child process with the guard installed and the hooks A,
// then C (with its context), then B; returns how the child ended and what
// its hooks wrote.
template <typename Body>
ChildEnd runGuardedChild(Body body, void (*beforeInstall)() = nullptr) {
    int channel[2];
    EXPECT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        reportFd = channel[1];
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);  // a re-raised SEGV dumps no core file
        // Runs ahead of install() so that a test can set the signal dispositions the guard will
        // find.
        if (beforeInstall) beforeInstall();
        SignalGuard::install();
        // Static, because the hook reads it through a pointer after this scope may have been left.
        static char context = 'C';
        SignalGuard::addHook(reportA);
        SignalGuard::addHook(reportContext, &context);
        SignalGuard::addHook(reportB);
        body();
        // _exit skips the atexit handlers, so a body that simply returns leaves no hook letters
        // and the child never runs the test program's own exit work.
        _exit(0);
    }
    // The parent must drop its copy of the write end, or the read loop below would never see end
    // of file.
    close(channel[1]);
    ChildEnd end{};
    // Waiting before reading is fine for a few letters, which fit in the pipe's buffer; a child
    // writing more than the pipe holds would block and never end.
    waitpid(child, &end.status, 0);
    char buffer[64];
    ssize_t count;
    while ((count = read(channel[0], buffer, sizeof buffer)) > 0) end.hooksRun.append(buffer, size_t(count));
    close(channel[0]);
    return end;
}

TEST(SignalGuard, EveryGuardedSignalRunsTheHooksThenEndsTheProcessByIt) {
    int count = 0;
    const int* signals = SignalGuard::guardedSignals(count);
    ASSERT_EQ(count, 10);
    for (int i = 0; i < count; ++i) {
        const int signalNumber = signals[i];
        SCOPED_TRACE(strsignal(signalNumber));
        // A static needs no capture, and fork copies its current value into the child.
        static int raised;
        raised = signalNumber;
        const ChildEnd end = runGuardedChild([] { raise(raised); });
        EXPECT_EQ(end.hooksRun, "ACB");
        ASSERT_TRUE(WIFSIGNALED(end.status));
        EXPECT_EQ(WTERMSIG(end.status), signalNumber);
    }
}

TEST(SignalGuard, ASignalFromOutsideRunsTheHooks) {
    const ChildEnd end = runGuardedChild([] {
        kill(getpid(), SIGTERM);
        // Holds the child until a signal arrives, so that it cannot slip through to _exit(0)
        // first.
        pause();
    });
    EXPECT_EQ(end.hooksRun, "ACB");
    ASSERT_TRUE(WIFSIGNALED(end.status));
    EXPECT_EQ(WTERMSIG(end.status), SIGTERM);
}

TEST(SignalGuard, AFaultRunsTheHooks) {
    const ChildEnd end = runGuardedChild([] {
        // The volatile access makes the compiler keep the store, so the signal comes from a real
        // memory fault and not from raise().
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    });
    EXPECT_EQ(end.hooksRun, "ACB");
    ASSERT_TRUE(WIFSIGNALED(end.status));
    EXPECT_EQ(WTERMSIG(end.status), SIGSEGV);
}

TEST(SignalGuard, ExitRunsTheHooks) {
    // Here the hooks run without a signal, and the exit status must still be the 3 passed in.
    const ChildEnd end = runGuardedChild([] { exit(3); });
    EXPECT_EQ(end.hooksRun, "ACB");
    ASSERT_TRUE(WIFEXITED(end.status));
    EXPECT_EQ(WEXITSTATUS(end.status), 3);
}

TEST(SignalGuard, RemovedHooksDoNotRun) {
    const ChildEnd end = runGuardedChild([] {
        SignalGuard::removeHook(reportA);
        raise(SIGHUP);
    });
    EXPECT_EQ(end.hooksRun, "CB");
    ASSERT_TRUE(WIFSIGNALED(end.status));
    EXPECT_EQ(WTERMSIG(end.status), SIGHUP);
}

TEST(SignalGuard, ASignalIgnoredAtTheStartStaysIgnored) {
    // The ignored SIGHUP makes raise() return, the body ends and the child reaches _exit(0):
    // status 0 and no letters.
    const ChildEnd end = runGuardedChild([] { raise(SIGHUP); }, [] { signal(SIGHUP, SIG_IGN); });
    ASSERT_TRUE(WIFEXITED(end.status));
    EXPECT_EQ(WEXITSTATUS(end.status), 0);
    EXPECT_EQ(end.hooksRun, "") << "the hooks run at a signal or at exit(), not at _exit()";
}

TEST(SignalGuard, TheRegistryHasRoomForAFewHooksOnly) {
    // runGuardedChild has already registered three hooks, so MaxHooks - 3 more fit before addHook
    // returns false. The same function counts again each time it is added. The verdict travels in
    // the exit status, since a failed expectation in the child would not reach the parent.
    const ChildEnd end = runGuardedChild([] {
        int added = 0;
        while (SignalGuard::addHook(reportA)) ++added;
        _exit(added == SignalGuard::MaxHooks - 3 ? 0 : 1);
    });
    ASSERT_TRUE(WIFEXITED(end.status));
    EXPECT_EQ(WEXITSTATUS(end.status), 0);
}

}  // namespace
}  // namespace quil::host

namespace quil::host {
namespace {

// volatile sig_atomic_t is the type a handler may set and the interrupted code may then read.
volatile sig_atomic_t caughtSignal = 0;
// Returning true tells the guard that the signal has been dealt with; false leaves it to the usual
// ending.
bool catchOnce(int signalNumber, void*) {
    caughtSignal = signalNumber;
    return true;
}
bool declineAll(int, void*) { return false; }

// A catcher takes INT, TERM and HUP over once: the hooks do not run and the
// process goes on; the next one ends it as without a catcher. Other signals
// and a declining catcher are not taken over.
TEST(SignalGuard, AnInterruptCatcherTakesOneSignalOver) {
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        // The first raise reaches only the catcher, then the body writes "-"; the second runs the
        // hooks and ends the process, giving "-ACB". Status 3 would mean the catcher did not see
        // the signal, 4 that the second raise was survived.
        ChildEnd end = runGuardedChild([signalNumber] {
            static char context;
            SignalGuard::setInterruptCatcher(catchOnce, &context);
            raise(signalNumber);
            if (caughtSignal != signalNumber) _exit(3);
            (void)!write(reportFd, "-", 1);
            raise(signalNumber);
            _exit(4);
        });
        EXPECT_TRUE(WIFSIGNALED(end.status));
        EXPECT_EQ(WTERMSIG(end.status), signalNumber);
        EXPECT_EQ(end.hooksRun, "-ACB");
    }
    // SIGQUIT must end the child even though a willing catcher is set; reaching _exit(4) would
    // mean it was taken over.
    ChildEnd quit = runGuardedChild([] {
        static char context;
        SignalGuard::setInterruptCatcher(catchOnce, &context);
        raise(SIGQUIT);
        _exit(4);
    });
    EXPECT_TRUE(WIFSIGNALED(quit.status) && WTERMSIG(quit.status) == SIGQUIT);
    ChildEnd declined = runGuardedChild([] {
        static char context;
        SignalGuard::setInterruptCatcher(declineAll, &context);
        raise(SIGTERM);
        _exit(4);
    });
    EXPECT_TRUE(WIFSIGNALED(declined.status) && WTERMSIG(declined.status) == SIGTERM);
    EXPECT_EQ(declined.hooksRun, "ACB");
}

}  // namespace
}  // namespace quil::host
