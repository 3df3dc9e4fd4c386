// The tmux test harness: every tmux command runs as its own process against
// the session's private server.
#include "tmux_session.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quil::test {
namespace {

// Runs a program with these arguments, its standard output collected and
// its error output dropped; the exit status in `exitStatus`.
std::string runProgram(const std::vector<std::string>& arguments, int* exitStatus) {
    int output[2];
    if (pipe(output) != 0) {
        // No child was started; the caller sees -1 and no output.
        if (exitStatus) *exitStatus = -1;
        return std::string();
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        const int nothing = open("/dev/null", O_RDWR);
        // With standard input on /dev/null, the child cannot take input meant for the test run.
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDERR_FILENO);
        close(output[0]);
        close(output[1]);
        // The panes show UTF-8, whatever the locale of the test run.
        setenv("LC_ALL", "C.UTF-8", 1);
        if (getenv("TERM") == nullptr) setenv("TERM", "xterm", 1);
        std::vector<char*> argv;
        // execvp wants mutable pointers. They point into `arguments`, which stays alive until the
        // exec, and the list must end with a null pointer.
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp failed; 127 is the shell's status for a command not found.
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be flushed twice.
        _exit(127);
    }
    // The parent must give up its write end before reading: read() reports the end only when no
    // write end is open, so the loop below would otherwise hang.
    close(output[1]);
    std::string text;
    char buffer[4096];
    ssize_t count;
    while ((count = read(output[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(count));
    close(output[0]);
    int status = 0;
    // Waited for only after the output is drained, since a child that fills the pipe blocks until
    // someone reads. This also reaps the process.
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and is reported as -1.
    if (exitStatus) *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return text;
}

void sleepMilliseconds(int milliseconds) {
    // tv_nsec must stay below one second, hence the split: 1500 becomes 1 s and 500000000 ns.
    const timespec pause{milliseconds / 1000, long(milliseconds % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
}

}  // namespace

// Inside single quotes sh takes everything literally except the quote itself, so each one closes
// the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'. Empty text becomes '',
// still one word.
std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string readTextFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TmuxSession::TmuxSession(uint16_t columns, uint16_t rows) : columns_(columns), rows_(rows) {
    char scratch[] = "/tmp/quil-tmux-XXXXXX";
    // mkdtemp fills in the X's in place, so `scratch` must be a writable array. On failure
    // directory_ stays empty, which start() and the destructor test for.
    if (mkdtemp(scratch) != nullptr) directory_ = scratch;
    socket_ = directory_ + "/socket";
    config_ = directory_ + "/tmux.conf";
    std::ofstream config(config_);
    // The pane is the whole window (no status line); sh runs the command;
    // a pane whose program ended stays readable.
    config << "set -g status off\n"
              "set -g default-shell /bin/sh\n"
              "set -g remain-on-exit on\n"
              "set -g history-limit 2000\n";
}

TmuxSession::~TmuxSession() {
    // The server goes first, because its socket lies in the directory removed next.
    kill();
    if (!directory_.empty()) {
        std::error_code ignored;
        // The error_code overload reports a failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(directory_, ignored);
    }
}

std::string TmuxSession::tmux(const std::vector<std::string>& arguments, int* exitStatus) const {
    // The same socket on each call is what makes these separate processes reach one server. The
    // configuration is read when that server starts, so it is written in the constructor, before
    // start().
    std::vector<std::string> command = {"tmux", "-u", "-f", config_, "-S", socket_};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runProgram(command, exitStatus);
}

bool TmuxSession::start(const std::string& command) {
    if (directory_.empty()) return false;
    int status = -1;
    tmux({"new-session", "-d", "-s", "main", "-x", std::to_string(columns_), "-y", std::to_string(rows_), command},
         &status);
    // Zero means tmux created the session, not that `command` succeeded.
    started_ = status == 0;
    return started_;
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) const {
    for (const std::string& key : keys) tmux({"send-keys", "-t", "main", key});
}

// -l turns off the lookup of key names: "Up" types two letters instead of pressing the arrow.
void TmuxSession::sendText(const std::string& text) const { tmux({"send-keys", "-t", "main", "-l", text}); }

std::string TmuxSession::capture() const { return tmux({"capture-pane", "-p", "-t", "main"}); }

std::vector<std::string> TmuxSession::captureLines() const {
    std::vector<std::string> lines;
    std::istringstream text(capture());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

std::string TmuxSession::captureWithEscapes() const { return tmux({"capture-pane", "-p", "-e", "-t", "main"}); }

bool TmuxSession::waitUntil(const std::function<bool(const std::string& screen)>& ready,
                            int timeoutMilliseconds) const {
    // Only the sleeps are counted, not the time capture() takes. The screen is looked at before
    // the first sleep, so a timeout of 0 still checks once.
    for (int waited = 0; waited <= timeoutMilliseconds; waited += 20) {
        if (ready(capture())) return true;
        sleepMilliseconds(20);
    }
    return false;
}

bool TmuxSession::waitForText(const std::string& text, int timeoutMilliseconds) const {
    return waitUntil([&](const std::string& screen) { return screen.find(text) != std::string::npos; },
                     timeoutMilliseconds);
}

bool TmuxSession::waitForTextGone(const std::string& text, int timeoutMilliseconds) const {
    return waitUntil([&](const std::string& screen) { return screen.find(text) == std::string::npos; },
                     timeoutMilliseconds);
}

std::string TmuxSession::display(const std::string& format) const {
    std::string value = tmux({"display-message", "-p", "-t", "main", format});
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
}

void TmuxSession::resize(uint16_t columns, uint16_t rows) const {
    tmux({"resize-window", "-t", "main", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TmuxSession::kill() {
    // Makes a second call harmless, such as the destructor's after an explicit kill().
    if (!started_) return;
    tmux({"kill-server"});
    started_ = false;
}

}  // namespace quil::test
