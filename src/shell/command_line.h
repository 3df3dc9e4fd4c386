#pragma once
// The command line: the first 64 bytes of the DOS command tail, upper-cased,
// scanned into the last one-digit word and the last other word.
#include <stdint.h>

namespace quil {

class Machine;

inline constexpr uint8_t CommandTailCopied = 64;

struct CommandLine {
    uint8_t commandTail[CommandTailCopied + 1] = {};  // the last byte always 0
    char commandWord[CommandTailCopied + 1] = {};
    bool wordGiven = false;
    uint8_t forcedSetup = 0;
    bool forcedSetupGiven = false;

    // Copies the tail from the program segment prefix, upper-casing a to z.
    void copyCommandTail(Machine& machine);
    // Splits the copied tail into words.
    void scanWords();
    // Exact comparison of the whole commandWord with a keyword.
    bool wordIs(const char* keyword) const;
};

}  // namespace quil
