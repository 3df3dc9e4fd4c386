#pragma once
// A run without a terminal (cron, make, CI) cannot show the setup menu. When
// the words of the command tail would open it (no word, or no usable
// QUIL.SET for any run but /h and MONO), the run is refused before it
// starts, with a line on standard error that says what is missing, instead
// of a menu that nobody sees and that ends as if cancelled.
#include <string>

namespace quil {
class Machine;
}

namespace quil::host {

// The complaint for standard error (without the program's name) when this
// run would open the setup menu, "" when it would not. Reads the command
// tail and QUIL.SET through `machine`, as the program does; writes nothing.
std::string menuWithoutTerminalComplaint(Machine& machine);

// Exit status of such a refused run.
inline constexpr int NoTerminalStatus = 1;

class Terminal;

// Ends the process with the complaint when there is no terminal and the run
// would open the menu; returns otherwise.
void refuseMenuWithoutTerminal(Terminal& terminal, Machine& machine, const char* programName);

}  // namespace quil::host
