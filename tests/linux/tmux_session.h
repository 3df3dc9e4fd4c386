#pragma once
// A program in a real terminal for tests: a tmux server of its own (private
// socket in a scratch directory, no user configuration), one detached
// session of a fixed size running a shell command, keys sent as tmux key
// names, the screen read back as text with or without its escape codes.
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

namespace quil::test {

class TmuxSession {
public:
    // A session `columns` x `rows`; nothing runs until start().
    TmuxSession(uint16_t columns = 100, uint16_t rows = 30);
    ~TmuxSession();  // kills the server and removes the scratch directory
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Starts the session running `command` with sh -c. The panes get
    // LC_ALL=C.UTF-8 unless the command sets its own. False when tmux failed.
    bool start(const std::string& command);

    // Keys by tmux's names ("Up", "C-Right", "Escape", "BSpace", "F1",
    // "Enter", "C-c"), one send-keys each.
    void sendKeys(const std::vector<std::string>& keys) const;
    // Text typed literally.
    void sendText(const std::string& text) const;

    // The visible screen, one line per row (trailing blanks trimmed by tmux).
    std::string capture() const;
    std::vector<std::string> captureLines() const;
    // The same with the colour and attribute codes tmux knows for each cell.
    std::string captureWithEscapes() const;

    // Waits until the screen shows `text`; false after the timeout.
    bool waitForText(const std::string& text, int timeoutMilliseconds = 10000) const;
    // Waits until the screen no longer shows `text`.
    bool waitForTextGone(const std::string& text, int timeoutMilliseconds = 10000) const;
    // Waits until `ready` says yes to the captured screen.
    bool waitUntil(const std::function<bool(const std::string& screen)>& ready, int timeoutMilliseconds = 10000) const;

    // A tmux format of the pane, as display-message -p gives it, for
    // instance "#{cursor_flag}" or "#{alternate_on}".
    std::string display(const std::string& format) const;

    void resize(uint16_t columns, uint16_t rows) const;
    void kill();

    // The scratch directory, for files the command writes.
    const std::string& directory() const { return directory_; }

    // Runs tmux with these arguments against this server; its output.
    std::string tmux(const std::vector<std::string>& arguments, int* exitStatus = nullptr) const;

private:
    uint16_t columns_;
    uint16_t rows_;
    std::string directory_;
    std::string socket_;
    std::string config_;
    bool started_ = false;
};

// `text` quoted for sh.
std::string shellQuote(const std::string& text);

// The whole of a small file, "" when it cannot be read.
std::string readTextFile(const std::string& path);

}  // namespace quil::test
