/*
 * Starts a program with fork and execvp, its standard streams redirected to files, and collects
 * its exit status. A pid_ above 0 stands for a child not yet reaped; reap() stores the status and
 * then clears it, and running(), wait() and kill() all go through reap(). A reaped pid is thus
 * never signalled, which matters because the system may reuse it.
 */
#include "dos/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace quil::test {

namespace {

void redirect(const std::string& path, int descriptor, int flags) {
    int file = open(path.c_str(), flags, 0644);
    if (file < 0) _exit(126);
    dup2(file, descriptor);
    // When open() returned the wanted descriptor itself, closing it would undo the redirection.
    if (file != descriptor) close(file);
}

[[noreturn]] void becomeChild(const ChildLaunch& launch) {
    if (launch.ownSession) setsid();
    if (chdir(launch.directory.c_str()) != 0) _exit(126);
    redirect(launch.input, 0, O_RDONLY);
    redirect(launch.output, 1, O_WRONLY | O_CREAT | O_TRUNC);
    redirect(launch.errors, 2, O_WRONLY | O_CREAT | O_TRUNC);
    for (int descriptor = 3; descriptor < 256; ++descriptor)
        if (descriptor != launch.keepDescriptor) close(descriptor);
    // putenv() keeps the pointer and makes no copy; the strings in launch live until execvp()
    // replaces the process.
    for (const std::string& setting : launch.environment) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv;
    for (const std::string& argument : launch.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp() failed. _exit() leaves out the exit handlers and stdio buffers
    // inherited from the parent.
    _exit(127);
}

long long nowMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

}  // namespace

ChildProcess::~ChildProcess() { kill(); }

bool ChildProcess::start(const ChildLaunch& launch) {
    if (launch.arguments.empty()) return false;
    pid_ = fork();
    if (pid_ == 0) becomeChild(launch);
    return pid_ > 0;
}

bool ChildProcess::reap(bool block) {
    if (pid_ <= 0) return true;
    int status = 0;
    // With WNOHANG, waitpid() returns 0 while the child runs, which counts as not reaped.
    pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (done != pid_) return false;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
    return true;
}

bool ChildProcess::running() { return !reap(false); }

int ChildProcess::wait(int timeoutMilliseconds) {
    const long long deadline = nowMilliseconds() + timeoutMilliseconds;
    while (!reap(false)) {
        if (nowMilliseconds() >= deadline) {
            kill();
            return -2;
        }
        usleep(5000);
    }
    return status_;
}

void ChildProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    reap(true);
}

int runChild(const ChildLaunch& launch, int timeoutMilliseconds) {
    ChildProcess child;
    if (!child.start(launch)) return -1;
    return child.wait(timeoutMilliseconds);
}

}  // namespace quil::test
