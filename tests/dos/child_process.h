#pragma once
// A program started by a test, in a process of its own: given directory,
// extra environment, standard input and output from and to files, waited
// for with a time limit, and killed (it and only it) when it overstays.
#include <sys/types.h>

#include <string>
#include <vector>

namespace quil::test {

struct ChildLaunch {
    std::vector<std::string> arguments;  // the program first
    std::string directory = ".";
    std::vector<std::string> environment;  // NAME=VALUE, added to the test's own
    std::string input = "/dev/null";
    std::string output = "/dev/null";
    std::string errors = "/dev/null";
    bool ownSession = false;  // setsid: no controlling terminal
    int keepDescriptor = -1;  // one more descriptor the child inherits
};

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();  // kills a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool start(const ChildLaunch& launch);
    bool running();
    // The exit status once it ended by itself within the time, -1 after a
    // signal, -2 when the time ran out (it is then killed).
    int wait(int timeoutMilliseconds);
    void kill();

private:
    bool reap(bool block);
    pid_t pid_ = -1;
    int status_ = -1;
};

// Runs the launched program to its end (at most `timeoutMilliseconds`); as wait().
int runChild(const ChildLaunch& launch, int timeoutMilliseconds);

}  // namespace quil::test
