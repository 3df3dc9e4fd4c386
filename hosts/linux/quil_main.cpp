// quil: the program on Linux. Standard output carries the console output
// byte for byte; the full screen and the keys use the terminal (/dev/tty),
// so the output can be redirected. Without a terminal a wait for a key is
// answered with Esc, so the menu and the editor end instead of waiting.
#include <signal.h>

#include <memory>

#include "linux/command_options.h"
#include "linux/linux_machine.h"
#include "linux/menu_without_terminal.h"
#include "linux/signal_guard.h"
#include "linux/terminal.h"
#include "shell/program.h"

namespace {

void releasePorts(void* machine) { static_cast<quil::host::LinuxMachine*>(machine)->releasePorts(); }

}  // namespace

int main(int argc, char** argv) {
    const quil::host::CommandOptions options = quil::host::scanCommandOptions({argv + 1, argv + argc});
    quil::host::actOnOptions(options, "quil");

    // A file-size limit then shows as a full disk (a short write), as DOS
    // shows a full disk, instead of killing the program.
    signal(SIGXFSZ, SIG_IGN);
    quil::host::SignalGuard::install();

    auto terminal = std::make_unique<quil::host::Terminal>();
    terminal->open();
    auto machine = std::make_unique<quil::host::LinuxMachine>(*terminal, options.words);
    quil::host::SignalGuard::addHook(releasePorts, machine.get());
    quil::host::refuseMenuWithoutTerminal(*terminal, *machine, "quil");

    auto program = std::make_unique<quil::Program>(*machine);
    program->run();  // ends the process through the machine's terminate service
}
