#include "shell/command_line.h"

#include "machine/machine.h"

namespace quil {

namespace {

constexpr uint8_t PspTailStart = 0x81;

uint8_t upperCaseLetter(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 0x20) : c; }

}  // namespace

void CommandLine::copyCommandTail(Machine& machine) {
    // The 64 bytes after the length byte are taken whatever the length says;
    // the CR that DOS puts after the tail ends the scan.
    for (uint8_t i = 0; i < CommandTailCopied; ++i) {
        commandTail[i] = upperCaseLetter(machine.pspByte(uint8_t(PspTailStart + i)));
    }
    commandTail[CommandTailCopied] = 0;
}

void CommandLine::scanWords() {
    uint8_t i = 0;
    for (;;) {
        while (commandTail[i] == ' ') ++i;
        if (commandTail[i] < 0x20) return;  // CR, TAB, any control byte, or the final 0
        uint8_t start = i;
        while (commandTail[i] > 0x20) ++i;
        uint8_t length = uint8_t(i - start);
        if (length == 1 && commandTail[start] >= '0' && commandTail[start] <= '9') {
            forcedSetup = uint8_t(commandTail[start] - '0');
            forcedSetupGiven = true;
            continue;
        }
        for (uint8_t k = 0; k < length; ++k) commandWord[k] = char(commandTail[start + k]);
        commandWord[length] = 0;
        wordGiven = true;
    }
}

bool CommandLine::wordIs(const char* keyword) const {
    uint8_t i = 0;
    for (; keyword[i] != 0; ++i) {
        if (commandWord[i] != keyword[i]) return false;
    }
    return commandWord[i] == 0;
}

}  // namespace quil
