#pragma once
// The terminal as the PC's screen and keyboard: /dev/tty, opened apart from
// standard output so that the console output can be redirected while the
// full screen still shows on the terminal.
#include <stdint.h>

#include <memory>

namespace quil::host {

class Terminal {
public:
    Terminal();
    ~Terminal();  // restores
    bool open();  // opens /dev/tty; false when there is none (then nothing is drawn, no keys)
    bool available() const;
    // The terminal shows no colours (NO_COLOR, or none in terminfo): the PC
    // is then given a monochrome adapter, so the program draws its
    // monochrome variant.
    bool monochrome() const;
    void size(uint16_t& columns, uint16_t& rows) const;  // the terminal's size now
    void enterFullScreen();                              // alternate screen, raw keys, cursor hidden
    void leaveFullScreen();  // back to the terminal's own screen, modes restored, cursor visible
    bool fullScreen() const;
    // Draws the 80 x 25 window of the PC screen held in `video` (cells, attribute<<8 | char) whose
    // screen is `columns` wide and `rows` high; the window is centred as the BIOS size says; only
    // changed cells are sent.
    void render(const uint16_t* video, uint16_t columns, uint16_t rows);
    // Next key as the PC's BIOS gives it: ascii (0 for an extended key) and scan code. False: none waiting.
    bool readKey(uint8_t& ascii, uint8_t& scan);
    void waitForInput(int milliseconds);  // returns early when input arrives
    // The run ends: leaves the full screen if open, leaving the last screen readable on the terminal.
    void finish(const uint16_t* video, uint16_t columns, uint16_t rows);
    void restore();  // idempotent, async-signal-safe enough for the signal guard

    // While the full screen is open, SIGINT, SIGTERM and SIGHUP, and a terminal
    // that goes away (a hangup), make the run end the way the user would end
    // it: from then on every key read is Esc, which leaves the editor (its edits
    // kept) and cancels the menu. The signal's number, 0 while none came.
    int stopSignal() const;
    // The exit status for a run that ends with `returnCode`: 128 + the signal
    // once one has stopped the run.
    int exitStatus(int returnCode) const;

    struct State;  // in terminal.cpp

private:
    std::unique_ptr<State> state_;
};

}  // namespace quil::host
