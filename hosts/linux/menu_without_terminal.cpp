// Does this run need the setup menu?
#include "linux/menu_without_terminal.h"

#include <stdio.h>
#include <stdlib.h>

#include "linux/terminal.h"
#include "machine/machine.h"
#include "shell/command_line.h"
#include "base/setup_record.h"

namespace quil::host {
namespace {

constexpr char SetupFileName[] = "QUIL.SET";

// QUIL.SET exists and has the setup file's length.
bool setupFileUsable(Machine& machine) {
    const DosAnswer opened = machine.dosOpen(SetupFileName, DosAccessReadOnly);
    if (opened.failed) return false;
    uint8_t buffer[SetupFileSize + 1];
    size_t total = 0;
    while (true) {
        const DosAnswer read = machine.dosRead(opened.value, buffer, uint16_t(sizeof buffer));
        if (read.failed || read.value == 0) break;
        total += read.value;
        if (total > SetupFileSize) break;
    }
    machine.dosClose(opened.value);
    return total == SetupFileSize;
}

}  // namespace

std::string menuWithoutTerminalComplaint(Machine& machine) {
    CommandLine line;
    line.copyCommandTail(machine);
    line.scanWords();
    if (line.wordIs("/H") || line.wordIs("MONO")) return std::string();
    if (!setupFileUsable(machine)) {
        return "no terminal for the setup menu, and no QUIL.SET in this directory (or not one of " +
               std::to_string(SetupFileSize) +
               " bytes); run quil once in a terminal here and leave the menu with Enter to save one";
    }
    if (!line.wordGiven) return "the setup menu needs a terminal, and there is none";
    return std::string();
}

void refuseMenuWithoutTerminal(Terminal& terminal, Machine& machine, const char* programName) {
    if (terminal.available()) return;
    const std::string complaint = menuWithoutTerminalComplaint(machine);
    if (complaint.empty()) return;
    fprintf(stderr, "%s: %s\n", programName, complaint.c_str());
    exit(NoTerminalStatus);
}

}  // namespace quil::host
