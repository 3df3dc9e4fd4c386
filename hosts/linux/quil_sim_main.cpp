// quil-sim: the program on Linux with the Quillon emulator model on LPT1
// instead of a real port (LPT2 to LPT4 absent), for trying QUIL without the
// hardware and for seeing what the emulator receives.
//
//   quil-sim [--chips DIR] [--trace FILE] [--vcd FILE] [--] [QUIL words...]
//
// Its own options come first and end at the first word that is not one of
// them, or at "--". The words after them are read as quil reads its own
// (-h, --help, --version, unknown options, "--"), unless a "--" ended the
// options, and form the DOS command tail. Without options it behaves
// exactly as quil does.
//
//   --chips DIR   after each download, DIR/chip0.bin, chip1.bin, ... hold
//                 what each emulated chip of the arrangement (chip 0 first,
//                 in set x split order) presents to the target at its
//                 addresses 0 to chipSize - 1, read from the units' memory.
//   --trace FILE  every data-register write ("W F4"), status read ("R 7F")
//                 and completed port delay ("D") of every download, one a
//                 line, hex digits upper-case.
//   --vcd FILE    the same traffic as a VCD file (D0-D7, the data bus, BUSY,
//                 read and delay markers, the lines' roles; PC timing; cut
//                 at 512 MiB, see sim/vcd_trace.h).
//
// The units are set up at each download from the live setup (ROM type,
// arrangement, FastDelays) and wired for this build's 27010 row. Should the
// traffic deviate from the protocol, the first deviation is reported on
// standard error. Errors in its own options go to standard error, status 2.
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "linux/command_options.h"
#include "linux/linux_machine.h"
#include "linux/menu_without_terminal.h"
#include "linux/signal_guard.h"
#include "linux/terminal.h"
#include "shell/program.h"
#include "sim/emulator_model.h"
#include "sim/text_trace.h"
#include "sim/vcd_trace.h"

namespace {

struct SimOptions {
    std::string chipsDir;
    std::string traceFile;
    std::string vcdFile;
    std::vector<std::string> quilWords;
};

[[noreturn]] void optionError(const std::string& message) {
    std::fprintf(stderr, "quil-sim: %s\n", message.c_str());
    std::exit(2);
}

constexpr char SimOptionsHelp[] =
    "  --chips DIR       after each download, DIR/chip0.bin ... hold what each\n"
    "                    emulated chip presents to the target (DIR made if missing)\n"
    "  --trace FILE      every port access and delay of the downloads, one a line\n"
    "  --vcd FILE        the same traffic as a VCD waveform\n";

SimOptions parseOptions(int argc, char** argv) {
    SimOptions options;
    int i = 1;
    bool wordsLiteral = false;
    for (; i < argc; ++i) {
        const std::string word = argv[i];
        std::string* target = word == "--chips"   ? &options.chipsDir
                              : word == "--trace" ? &options.traceFile
                              : word == "--vcd"   ? &options.vcdFile
                                                  : nullptr;
        if (word == "--") {
            ++i;
            wordsLiteral = true;
            break;
        }
        if (!target) break;
        if (i + 1 >= argc) optionError(word + " needs " + (word == "--chips" ? "a directory" : "a file name"));
        *target = argv[++i];
        if (target->empty())
            optionError(word + " needs a non-empty " + (word == "--chips" ? "directory" : "file name"));
    }
    // QUIL's words follow; -h, --help, --version and "--" count there too.
    quil::host::CommandOptions words;
    words.words.assign(argv + i, argv + argc);
    if (!wordsLiteral) words = quil::host::scanCommandOptions(words.words);
    quil::host::refuseWordsThatCannotFit(words);
    quil::host::actOnOptions(words, "quil-sim", SimOptionsHelp);
    options.quilWords = words.words;
    if (!options.chipsDir.empty()) {
        // The directory is made when it does not exist yet (its parent must).
        struct stat info;
        if (stat(options.chipsDir.c_str(), &info) != 0 && mkdir(options.chipsDir.c_str(), 0777) != 0)
            optionError("--chips: cannot make " + options.chipsDir + ": " + std::strerror(errno));
        if (stat(options.chipsDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            optionError("--chips: " + options.chipsDir + " is not a directory");
    }
    return options;
}

// A trace file, opened at start so that a bad name fails before the run.
std::FILE* openTraceFile(const std::string& name) {
    if (name.empty()) return nullptr;
    std::FILE* file = std::fopen(name.c_str(), "w");
    if (!file) optionError("cannot create " + name + ": " + std::strerror(errno));
    std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
    return file;
}

void writeChipFiles(const std::string& dir, const quil::sim::EmulatorModel& model) {
    for (uint8_t unit = 0; unit < model.units(); ++unit) {
        const std::string name = dir + "/chip" + std::to_string(unit) + ".bin";
        const std::vector<uint8_t> bytes = model.targetImage(unit);
        std::FILE* file = std::fopen(name.c_str(), "wb");
        bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (file && std::fclose(file) != 0) written = false;
        if (!written) std::fprintf(stderr, "quil-sim: cannot write %s: %s\n", name.c_str(), std::strerror(errno));
    }
}

quil::sim::EmulatorConfig unitsFor(const quil::SetupRecord& setup) {
    const quil::DownloadRow row27010 = quil::DownloadTable[quil::Rom27010];
    return {setup.romType, setup.setSplit, setup.fastDelays != quil::DelaysOff, row27010.leadInPulses, row27010.passes};
}

void reportDeviation(const quil::sim::EmulatorModel& model, unsigned& deviationsSeen) {
    const unsigned deviations = model.checker().deviations();
    if (deviations == deviationsSeen) return;
    if (deviationsSeen == 0)
        std::fprintf(stderr, "quil-sim: the emulator received a faulty download: %s\n",
                     model.checker().deviation().c_str());
    else
        std::fprintf(stderr, "quil-sim: download %u was faulty too\n", model.checker().downloadsStarted());
    deviationsSeen = deviations;
}

void releasePorts(void* machine) { static_cast<quil::host::LinuxMachine*>(machine)->releasePorts(); }

}  // namespace

int main(int argc, char** argv) {
    const SimOptions options = parseOptions(argc, argv);
    std::FILE* traceFile = openTraceFile(options.traceFile);
    std::FILE* vcdFile = openTraceFile(options.vcdFile);

    // As quil: a file-size limit shows as a full disk instead of a kill.
    signal(SIGXFSZ, SIG_IGN);
    quil::host::SignalGuard::install();

    auto terminal = std::make_unique<quil::host::Terminal>();
    terminal->open();
    auto machine = std::make_unique<quil::host::LinuxMachine>(*terminal, options.quilWords);
    quil::host::SignalGuard::addHook(releasePorts, machine.get());
    quil::host::refuseMenuWithoutTerminal(*terminal, *machine, "quil-sim");
    auto program = std::make_unique<quil::Program>(*machine);

    // Exit ends the process without unwinding main, so these live on the heap.
    auto* model = new quil::sim::EmulatorModel;
    quil::sim::TextTraceWriter* text = traceFile ? new quil::sim::TextTraceWriter(traceFile) : nullptr;
    quil::sim::VcdTraceWriter* vcd = vcdFile ? new quil::sim::VcdTraceWriter(vcdFile) : nullptr;
    if (text || vcd) model->setTraceSink(new quil::sim::PortTraceTee(text, vcd));
    quil::Program& running = *program;
    model->onDownloadStarting([model, &running] { model->configure(unitsFor(running.liveSetup())); });
    auto* deviationsSeen = new unsigned(0);
    const std::string chipsDir = options.chipsDir;
    model->onDownloadEnded([model, chipsDir, deviationsSeen] {
        reportDeviation(*model, *deviationsSeen);
        if (!chipsDir.empty()) writeChipFiles(chipsDir, *model);
    });
    machine->attachSimulatedPort(0, model);

    program->run();  // ends the process through the machine's terminate service
}
