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
    ~Terminal();                      // restores
    bool open();                      // opens /dev/tty; false when there is none (then nothing is drawn, no keys)
    bool available() const;
    void size(uint16_t& columns, uint16_t& rows) const;   // the terminal's size now
    void enterFullScreen();           // alternate screen, raw keys, cursor hidden
    void leaveFullScreen();           // back to the terminal's own screen, modes restored, cursor visible
    bool fullScreen() const;
    // Draws the 80 x 25 window of the PC screen held in `video` (cells, attribute<<8 | char) whose
    // screen is `columns` wide and `rows` high; the window is centred as the BIOS size says; only
    // changed cells are sent.
    void render(const uint16_t* video, uint16_t columns, uint16_t rows);
    // Next key as the PC's BIOS gives it: ascii (0 for an extended key) and scan code. False: none waiting.
    bool readKey(uint8_t& ascii, uint8_t& scan);
    void waitForInput(int milliseconds);   // returns early when input arrives
    // The run ends: leaves the full screen if open, leaving the last screen readable on the terminal.
    void finish(const uint16_t* video, uint16_t columns, uint16_t rows);
    void restore();                   // idempotent, async-signal-safe enough for the signal guard

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quil::host
