// Key decoding: one key press per call, from the byte forms terminals send.
#include "linux/key_decoder.h"

#include "linux/cp437.h"

namespace quil::host {
namespace {

constexpr uint8_t Escape = 0x1B;

// --- ordinary keys: the scan code of each ASCII character on a US keyboard ---

struct KeyRow {
    const char* characters;
    uint8_t firstScan;
};

// clang-format off
constexpr KeyRow UsKeyboardRows[] = {
    {"1234567890-=", 0x02}, {"!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", 0x10}, {"QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", 0x1E}, {"ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", 0x2B}, {"|ZXCVBNM<>?", 0x2B},
};
// clang-format on

struct AsciiScanTable {
    uint8_t scan[128] = {};

    constexpr AsciiScanTable() {
        for (const KeyRow& row : UsKeyboardRows) {
            for (uint8_t i = 0; row.characters[i] != 0; ++i) {
                scan[uint8_t(row.characters[i])] = uint8_t(row.firstScan + i);
            }
        }
        scan[0x20] = 0x39;  // Space
        // Ctrl + a letter gives the letter's control code on the letter's key.
        for (uint8_t letter = 'a'; letter <= 'z'; ++letter) scan[letter - 0x60] = scan[letter];
        scan[0x00] = 0x03;  // Ctrl + 2
        scan[0x08] = 0x0E;  // Backspace
        scan[0x09] = 0x0F;  // Tab
        scan[0x0D] = 0x1C;  // Enter
        scan[0x1B] = 0x01;  // Esc
        scan[0x1C] = 0x2B;  // Ctrl + backslash
        scan[0x1D] = 0x1B;  // Ctrl + ]
        scan[0x1E] = 0x07;  // Ctrl + 6
        scan[0x1F] = 0x0C;  // Ctrl + -
    }
};

constexpr AsciiScanTable AsciiScans;

PcKey ordinaryKey(uint8_t character) { return PcKey{character, AsciiScans.scan[character & 0x7F]}; }

// Alt + an ordinary key, as the enhanced keyboard's BIOS gives it: an
// extended key with the key's own scan code; the digit row (and - =) has
// codes of its own, 78h to 83h; Alt + Tab is A5h.
PcKey altKey(uint8_t character) {
    if (character == 0x7F) character = 0x08;  // Backspace sent as DEL
    if (character == 0x0A) character = 0x0D;  // Enter sent as LF
    const uint8_t scan = AsciiScans.scan[character & 0x7F];
    if (character == 0x09) return PcKey{0, 0xA5};
    if (scan >= 0x02 && scan <= 0x0D) return PcKey{0, uint8_t(scan + 0x76)};
    return PcKey{0, scan};
}

// --- extended keys: the scan code alone and with Shift, Ctrl or Alt ---

// clang-format off
enum class NamedKey : uint8_t {
    Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

struct ExtendedScans {
    uint8_t plain, shift, ctrl, alt;
};

// clang-format off
constexpr ExtendedScans NamedKeyScans[] = {
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x49, 0x49, 0x84, 0x99},  // PgUp
    {0x51, 0x51, 0x76, 0xA1},  // PgDn
    {0x52, 0x52, 0x92, 0xA2},  // Ins
    {0x53, 0x53, 0x93, 0xA3},  // Del
    {0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x55, 0x5F, 0x69},  // F2
    {0x3D, 0x56, 0x60, 0x6A},  // F3
    {0x3E, 0x57, 0x61, 0x6B},  // F4
    {0x3F, 0x58, 0x62, 0x6C},  // F5
    {0x40, 0x59, 0x63, 0x6D},  // F6
    {0x41, 0x5A, 0x64, 0x6E},  // F7
    {0x42, 0x5B, 0x65, 0x6F},  // F8
    {0x43, 0x5C, 0x66, 0x70},  // F9
    {0x44, 0x5D, 0x67, 0x71},  // F10
    {0x85, 0x87, 0x89, 0x8B},  // F11
    {0x86, 0x88, 0x8A, 0x8C},  // F12
};
// clang-format on

struct Modifiers {
    bool shift = false, alt = false, ctrl = false;
};

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
Modifiers xtermModifiers(uint16_t parameter) {
    Modifiers modifiers;
    if (parameter < 2) return modifiers;
    const uint16_t bits = uint16_t(parameter - 1);
    modifiers.shift = (bits & 1) != 0;
    modifiers.alt = (bits & 0x0A) != 0;
    modifiers.ctrl = (bits & 4) != 0;
    return modifiers;
}

PcKey extendedKey(NamedKey name, Modifiers modifiers) {
    const ExtendedScans& scans = NamedKeyScans[uint8_t(name)];
    uint8_t scan = scans.plain;
    if (modifiers.ctrl) {
        scan = scans.ctrl;
    } else if (modifiers.alt) {
        scan = scans.alt;
    } else if (modifiers.shift) {
        scan = scans.shift;
    }
    return PcKey{0, scan};
}

// --- escape sequences ---

// The bytes after the first of a key press, each waited for up to the
// escape delay.
class SequenceBytes {
public:
    SequenceBytes(KeyByteSource& source, int waitMilliseconds) : source_(source), wait_(waitMilliseconds) {}
    bool next(uint8_t& byte) { return source_.nextByte(byte, wait_); }
    void pushBack(uint8_t byte) { source_.pushBack(byte); }

private:
    KeyByteSource& source_;
    int wait_;
};

constexpr uint8_t MaxParameters = 4;
constexpr uint16_t MaxParameterValue = 9999;

// A CSI or SS3 sequence after its introducer: parameters, then one final byte.
struct ControlSequence {
    uint16_t parameters[MaxParameters] = {};
    uint8_t count = 0;           // parameters given (an empty one counts)
    bool privateMarker = false;  // "<", "=", ">" or "?": a report, not a key
    bool intermediate = false;   // 0x20..0x2F before the final byte
    uint8_t final = 0;
};

bool isParameterByte(uint8_t byte) { return byte >= 0x30 && byte <= 0x3F; }
bool isIntermediateByte(uint8_t byte) { return byte >= 0x20 && byte <= 0x2F; }
bool isFinalByte(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

class SequenceReader {
public:
    explicit SequenceReader(ControlSequence& sequence) : sequence_(sequence) {}

    void take(uint8_t byte) {
        if (byte >= '0' && byte <= '9') {
            digit(uint8_t(byte - '0'));
        } else if (byte == ';') {
            nextParameter();
        } else if (byte == ':') {
            inSubParameter_ = true;  // sub-parameters carry nothing a PC key needs
        } else {
            sequence_.privateMarker = true;
        }
    }

private:
    void digit(uint8_t value) {
        if (inSubParameter_) return;
        if (sequence_.count == 0) sequence_.count = 1;
        if (sequence_.count > MaxParameters) return;
        uint16_t& parameter = sequence_.parameters[sequence_.count - 1];
        parameter = uint16_t(parameter * 10 + value);
        if (parameter > MaxParameterValue) parameter = MaxParameterValue;
    }

    void nextParameter() {
        inSubParameter_ = false;
        if (sequence_.count == 0) sequence_.count = 1;
        if (sequence_.count <= MaxParameters) ++sequence_.count;
    }

    ControlSequence& sequence_;
    bool inSubParameter_ = false;
};

// Reads the rest of a sequence whose first byte after the introducer is
// `first`. False when it ended early (no more bytes, or a byte that cannot
// belong to it, which is given back).
bool readSequence(SequenceBytes& source, uint8_t first, ControlSequence& sequence) {
    SequenceReader reader(sequence);
    uint8_t byte = first;
    while (true) {
        if (isParameterByte(byte)) {
            // After an intermediate byte a parameter byte is malformed; the
            // sequence is still read to its end and then swallowed.
            if (!sequence.intermediate) reader.take(byte);
        } else if (byte == '$' && !sequence.intermediate && !sequence.privateMarker) {
            // rxvt ends Shift + a numbered key with "$" ("ESC [ 2 $"), a byte
            // that stands for an intermediate anywhere else.
            sequence.final = byte;
            return true;
        } else if (isIntermediateByte(byte)) {
            sequence.intermediate = true;
        } else if (isFinalByte(byte)) {
            sequence.final = byte;
            return true;
        } else {
            source.pushBack(byte);
            return false;
        }
        if (!source.next(byte)) return false;
    }
}

uint16_t parameter(const ControlSequence& sequence, uint8_t index, uint16_t otherwise) {
    if (index >= sequence.count || index >= MaxParameters || sequence.parameters[index] == 0) return otherwise;
    return sequence.parameters[index];
}

constexpr uint16_t MaxModifierParameter = 16;  // Shift, Alt, Ctrl and Meta together

// The modifier parameter of a key named by a final letter: "ESC [ 1 ; 5 D",
// or the older "ESC [ 5 D" and "ESC O 5 D". False when the parameters are no
// key's: a cursor position report "ESC [ 12 ; 40 R" looks like F3 otherwise.
bool letterModifierParameter(const ControlSequence& sequence, uint16_t& modifier) {
    if (sequence.count >= 2) {
        if (parameter(sequence, 0, 1) != 1) return false;
        modifier = parameter(sequence, 1, 1);
    } else {
        modifier = parameter(sequence, 0, 1);
    }
    return modifier <= MaxModifierParameter;
}

bool namedKeyOfLetter(uint8_t letter, NamedKey& name) {
    switch (letter) {
    case 'A': name = NamedKey::Up; return true;
    case 'B': name = NamedKey::Down; return true;
    case 'C': name = NamedKey::Right; return true;
    case 'D': name = NamedKey::Left; return true;
    case 'H': name = NamedKey::Home; return true;
    case 'F': name = NamedKey::End; return true;
    case 'P': name = NamedKey::F1; return true;
    case 'Q': name = NamedKey::F2; return true;
    case 'R': name = NamedKey::F3; return true;
    case 'S': name = NamedKey::F4; return true;
    default: return false;
    }
}

// rxvt's lower-case arrows: "ESC [ a" is Shift + Up, "ESC O a" Ctrl + Up.
bool arrowOfLowerLetter(uint8_t letter, NamedKey& name) {
    if (letter < 'a' || letter > 'd') return false;
    return namedKeyOfLetter(uint8_t(letter - 'a' + 'A'), name);
}

// The number of "ESC [ n ~" (xterm, vt220, rxvt).
bool namedKeyOfNumber(uint16_t number, NamedKey& name) {
    // clang-format off
    switch (number) {
        case 1: case 7: name = NamedKey::Home; return true;
        case 2: name = NamedKey::Ins; return true;
        case 3: name = NamedKey::Del; return true;
        case 4: case 8: name = NamedKey::End; return true;
        case 5: name = NamedKey::PgUp; return true;
        case 6: name = NamedKey::PgDn; return true;
        case 11: case 12: case 13: case 14: case 15:
            name = NamedKey(uint8_t(NamedKey::F1) + (number - 11)); return true;
        case 17: case 18: case 19: case 20: case 21:
            name = NamedKey(uint8_t(NamedKey::F6) + (number - 17)); return true;
        case 23: name = NamedKey::F11; return true;
        case 24: name = NamedKey::F12; return true;
        default: return false;
    }
    // clang-format on
}

// The modifiers rxvt puts in the final byte of a numbered key.
Modifiers numberedKeyModifiers(const ControlSequence& sequence) {
    Modifiers modifiers;
    switch (sequence.final) {
    case '^': modifiers.ctrl = true; break;
    case '$': modifiers.shift = true; break;
    case '@': modifiers.ctrl = modifiers.shift = true; break;
    default: modifiers = xtermModifiers(parameter(sequence, 1, 1)); break;
    }
    return modifiers;
}

KeyDecodeResult found(PcKey& key, PcKey value) {
    key = value;
    return KeyDecodeResult::Key;
}

KeyDecodeResult letterKey(NamedKey name, const ControlSequence& sequence, PcKey& key) {
    uint16_t modifier;
    if (!letterModifierParameter(sequence, modifier)) return KeyDecodeResult::Swallowed;
    return found(key, extendedKey(name, xtermModifiers(modifier)));
}

KeyDecodeResult csiKey(const ControlSequence& sequence, PcKey& key) {
    NamedKey name;
    const uint8_t final = sequence.final;
    if (final == '~' || final == '^' || final == '$' || final == '@') {
        if (namedKeyOfNumber(parameter(sequence, 0, 0), name) && parameter(sequence, 1, 1) <= MaxModifierParameter) {
            return found(key, extendedKey(name, numberedKeyModifiers(sequence)));
        }
    } else if (namedKeyOfLetter(final, name)) {
        return letterKey(name, sequence, key);
    } else if (arrowOfLowerLetter(final, name)) {
        Modifiers shift;
        shift.shift = true;
        return found(key, extendedKey(name, shift));
    } else if (final == 'Z') {
        return found(key, PcKey{0, 0x0F});  // Shift + Tab
    }
    return KeyDecodeResult::Swallowed;
}

// The keypad in application mode: "ESC O p" is 0 ... "ESC O y" is 9.
struct KeypadKey {
    uint8_t final;
    uint8_t ascii;
    uint8_t scan;
};

// clang-format off
constexpr KeypadKey KeypadKeys[] = {
    {'M', 0x0D, 0x1C}, {'X', '=', 0x0D}, {'j', '*', 0x37}, {'k', '+', 0x4E},
    {'l', ',', 0x33},  {'m', '-', 0x4A}, {'n', '.', 0x53}, {'o', '/', 0x35},
    {'p', '0', 0x52},  {'q', '1', 0x4F}, {'r', '2', 0x50}, {'s', '3', 0x51},
    {'t', '4', 0x4B},  {'u', '5', 0x4C}, {'v', '6', 0x4D}, {'w', '7', 0x47},
    {'x', '8', 0x48},  {'y', '9', 0x49},
};
// clang-format on

KeyDecodeResult ss3Key(const ControlSequence& sequence, PcKey& key) {
    NamedKey name;
    const uint8_t final = sequence.final;
    if (namedKeyOfLetter(final, name)) return letterKey(name, sequence, key);
    if (arrowOfLowerLetter(final, name)) {
        Modifiers ctrl;
        ctrl.ctrl = true;
        return found(key, extendedKey(name, ctrl));
    }
    for (const KeypadKey& keypad : KeypadKeys) {
        if (keypad.final == final) return found(key, PcKey{keypad.ascii, keypad.scan});
    }
    return KeyDecodeResult::Swallowed;
}

using SequenceInterpreter = KeyDecodeResult (*)(const ControlSequence&, PcKey&);

// After "ESC [" or "ESC O": reads the sequence and names its key. When
// nothing follows the introducer, the keys were Esc and the introducer.
KeyDecodeResult introducedSequence(SequenceBytes& source, uint8_t introducer, SequenceInterpreter interpret,
                                   PcKey& key) {
    uint8_t first;
    if (!source.next(first)) return found(key, altKey(introducer));
    if (introducer == '[' && first == '[') {
        // The Linux console's F1 to F5: "ESC [ [ A" to "ESC [ [ E".
        uint8_t letter;
        if (!source.next(letter)) return KeyDecodeResult::Swallowed;
        if (letter >= 'A' && letter <= 'E') {
            return found(key, extendedKey(NamedKey(uint8_t(NamedKey::F1) + (letter - 'A')), Modifiers{}));
        }
        if (!isFinalByte(letter)) source.pushBack(letter);
        return KeyDecodeResult::Swallowed;
    }
    ControlSequence sequence;
    if (!readSequence(source, first, sequence)) return KeyDecodeResult::Swallowed;
    if (sequence.privateMarker || sequence.intermediate) return KeyDecodeResult::Swallowed;
    return interpret(sequence, key);
}

KeyDecodeResult utf8Key(SequenceBytes& source, uint8_t lead, PcKey& key);

// ESC, then at once another key: that key with Alt, or an escape sequence.
KeyDecodeResult escapeKey(SequenceBytes& source, PcKey& key) {
    uint8_t next;
    if (!source.next(next)) return found(key, ordinaryKey(Escape));
    if (next == '[') return introducedSequence(source, next, csiKey, key);
    if (next == 'O') return introducedSequence(source, next, ss3Key, key);
    if (next == Escape) {
        // Alt + Esc, or Alt + a key that sends a sequence: the key as it is.
        const KeyDecodeResult inner = escapeKey(source, key);
        if (inner == KeyDecodeResult::Key && key.ascii == Escape) key = altKey(Escape);
        return inner;
    }
    if (next >= 0x80) {
        // Alt + a character beyond ASCII has no PC code.
        PcKey ignored;
        utf8Key(source, next, ignored);
        return KeyDecodeResult::Swallowed;
    }
    return found(key, altKey(next));
}

// --- UTF-8 input ---

// The code page 437 byte that shows this code point, from 0x80 up; 0 when
// the code page has none.
uint8_t cp437ByteOf(char32_t codePoint) {
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        if (Cp437ToUnicode[byte] == codePoint) return uint8_t(byte);
    }
    return 0;
}

// A character typed in UTF-8 from its lead byte on. A character that code
// page 437 holds arrives as its byte (as if typed with Alt and the keypad);
// any other, and malformed input, is swallowed.
KeyDecodeResult utf8Key(SequenceBytes& source, uint8_t lead, PcKey& key) {
    uint8_t continuations;
    char32_t codePoint;
    char32_t smallest;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1, codePoint = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2, codePoint = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return KeyDecodeResult::Swallowed;
    }
    for (uint8_t i = 0; i < continuations; ++i) {
        uint8_t byte;
        if (!source.next(byte)) return KeyDecodeResult::Swallowed;
        if ((byte & 0xC0) != 0x80) {
            source.pushBack(byte);
            return KeyDecodeResult::Swallowed;
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return KeyDecodeResult::Swallowed;
    }
    const uint8_t character = cp437ByteOf(codePoint);
    if (character == 0) return KeyDecodeResult::Swallowed;
    return found(key, PcKey{character, 0});
}

}  // namespace

KeyDecodeResult decodeKey(KeyByteSource& input, PcKey& key, int escapeWaitMilliseconds) {
    uint8_t byte;
    if (!input.nextByte(byte, 0)) return KeyDecodeResult::Empty;
    SequenceBytes source(input, escapeWaitMilliseconds);
    if (byte == Escape) return escapeKey(source, key);
    if (byte == 0x0A) return found(key, ordinaryKey(0x0D));  // Enter sent as LF
    if (byte == 0x7F) return found(key, ordinaryKey(0x08));  // Backspace sent as DEL
    if (byte >= 0x80) return utf8Key(source, byte, key);
    return found(key, ordinaryKey(byte));
}

}  // namespace quil::host

namespace quil::host {

int escapeWaitFromSetting(const char* escDelay) {
    if (escDelay == nullptr || *escDelay == 0) return DefaultEscapeWaitMilliseconds;
    long value = 0;
    for (const char* digit = escDelay; *digit != 0; ++digit) {
        if (*digit < '0' || *digit > '9') return DefaultEscapeWaitMilliseconds;
        value = value * 10 + (*digit - '0');
        if (value > MaxEscapeWaitMilliseconds) return MaxEscapeWaitMilliseconds;
    }
    return int(value);
}

}  // namespace quil::host
