// Does this run need the setup menu?
#include "linux/menu_without_terminal.h"

#include <stdio.h>
#include <stdlib.h>

#include "linux/terminal.h"
#include "machine/machine.h"
#include "shell/command_line.h"
#include "base/setup_record.h"
#include "setup/setup_file.h"

namespace quil::host {
namespace {

constexpr char SetupFileName[] = "QUIL.SET";

// QUIL.SET exists, has the setup file's length and holds codes the program
// accepts: the same test the program applies when it loads the file.
bool setupFileUsable(Machine& machine) {
    // Opened through the machine, so the name is looked up as it will be for the program itself.
    const DosAnswer opened = machine.dosOpen(SetupFileName, DosAccessReadOnly);
    if (opened.failed) return false;
    SetupBlock block;
    uint8_t* bytes = block.bytes();
    uint8_t extra;
    size_t total = 0;
    // A read may bring less than asked, hence the loop. With the block full, one more byte is
    // asked for into `extra`: a file that is too long then ends with total at SetupFileSize + 1
    // and fails the length test, and nothing is written past the block.
    while (total <= SetupFileSize) {
        uint8_t* into = total < SetupFileSize ? bytes + total : &extra;
        const uint16_t room = total < SetupFileSize ? uint16_t(SetupFileSize - total) : 1;
        const DosAnswer read = machine.dosRead(opened.value, into, room);
        if (read.failed || read.value == 0) break;
        total += read.value;
    }
    machine.dosClose(opened.value);
    return total == SetupFileSize && setupBlockInRange(block);
}

}  // namespace

std::string menuWithoutTerminalComplaint(Machine& machine) {
    CommandLine line;
    line.copyCommandTail(machine);
    line.scanWords();
    // Tested before the file, since these two runs are let through even without a usable QUIL.SET.
    if (line.wordIs("/H") || line.wordIs("MONO")) return std::string();
    if (!setupFileUsable(machine)) {
        return "no terminal for the setup menu, and no QUIL.SET in this directory (or not one that quil wrote); run "
               "quil once in a terminal here and leave the menu with Enter to save one";
    }
    // Reached only with a usable QUIL.SET; when both the word and the file are missing, the file
    // is what the complaint names.
    if (!line.wordGiven) return "the setup menu needs a terminal, and there is none";
    return std::string();
}

void refuseMenuWithoutTerminal(Terminal& terminal, Machine& machine, const char* programName) {
    // With a terminal the run goes on at once, and QUIL.SET is not opened.
    if (terminal.available()) return;
    const std::string complaint = menuWithoutTerminalComplaint(machine);
    if (complaint.empty()) return;
    fprintf(stderr, "%s: %s\n", programName, complaint.c_str());
    exit(NoTerminalStatus);
}

}  // namespace quil::host
