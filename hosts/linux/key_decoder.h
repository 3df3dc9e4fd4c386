#pragma once
// Turns the bytes a terminal sends for a key press into the key as the PC's
// keyboard BIOS delivers it: the character (0 for an extended key) and the
// scan code. Understands the xterm forms (CSI with modifiers, SS3), the rxvt
// and vt220 forms and the Linux console's function keys; a sequence that
// names no PC key is swallowed whole; Alt + a key arrives as ESC and the key.
#include <stdint.h>

namespace quil::host {

// A key as the BIOS gives it: an extended key has ascii 0.
struct PcKey {
    uint8_t ascii;
    uint8_t scan;
};

// How long the rest of an escape sequence may take to arrive before a lone
// ESC counts as the Esc key, unless ESCDELAY says otherwise: long enough for
// an arrow key whose bytes come apart over a slow link, short enough that
// Esc still answers at once to the eye.
inline constexpr int DefaultEscapeWaitMilliseconds = 100;
inline constexpr int MaxEscapeWaitMilliseconds = 10000;

// The escape wait that the value of ESCDELAY (milliseconds, as terminal
// programs read it) asks for; the default for none or a malformed value.
int escapeWaitFromSetting(const char* escDelay);

// Where the decoder takes its bytes from.
class KeyByteSource {
public:
    // The next byte, waiting up to `milliseconds` for it (0: only a byte that
    // is already there). False when none came.
    virtual bool nextByte(uint8_t& byte, int milliseconds) = 0;
    // Gives one byte back: the next nextByte returns it at once.
    virtual void pushBack(uint8_t byte) = 0;

protected:
    ~KeyByteSource() = default;
};

enum class KeyDecodeResult : uint8_t {
    Key,        // a key press was decoded
    Swallowed,  // bytes were read but name no PC key; try again
    Empty,      // no byte was waiting
};

// Decodes the next key press from the source. Never waits for the first
// byte; waits at most `escapeWaitMilliseconds` for each further byte of a
// sequence. ESC followed within that time by an ordinary key is that key
// with Alt (the PC's extended code for it), never Esc and then the key.
// Reads ahead at most one byte, which it gives back.
KeyDecodeResult decodeKey(KeyByteSource& source, PcKey& key,
                          int escapeWaitMilliseconds = DefaultEscapeWaitMilliseconds);

}  // namespace quil::host
