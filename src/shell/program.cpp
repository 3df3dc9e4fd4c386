#include "shell/program.h"

#include "base/maker.h"
#include "store/dos_messages.h"

namespace quil {

namespace {

// On DOS the program lives in the one 64 KB data segment, beside the
// read-only data (tables and texts, about 4 KB today), the stack (about
// 550 bytes at its deepest today) and the DOS host's own variables. Each
// gets an allowance well above what it needs now; the program's own state
// (about 25 KB today, the file buffer and the saved DOS screen most of it)
// must fit what is left. The page slots lie outside the segment.
constexpr uint32_t DataSegmentBytes = 65536;
constexpr uint32_t ReadOnlyAllowance = 8192;
constexpr uint32_t StackAllowance = 4096;
constexpr uint32_t HostAllowance = 4096;
constexpr uint32_t ProgramBudget = DataSegmentBytes - ReadOnlyAllowance - StackAllowance - HostAllowance;
static_assert(sizeof(Program) <= ProgramBudget, "the program's state no longer fits the DOS data segment");

}  // namespace

Program::Program(Machine& machine_)
    : machine(machine_),
      console(machine_, setups),
      exit(machine_, console),
      files(machine_, exit),
      geometry(setups),
      pages(machine_, exit),
      cache(machine_, console, exit, files, geometry, setups, pages),
      setupFile(console, files, geometry, setups),
      loader(files, pages, geometry, setups, exit),
      link(machine_, pages, geometry, setups, console, flags),
      menu(console, setups, geometry, flags),
      editorServices(console, geometry, setups, flags, menu, setupFile, cache, link),
      editor(console, pages, editorServices) {}

void Program::run() {
    commandLine.copyCommandTail(machine);
    printBanner();
    commandLine.scanWords();

    if (commandLine.wordIs("/H")) printHelp();
    if (commandLine.wordIs("MONO")) toggleMonochrome();

    if (!setupFile.loadSetupFile(commandLine.forcedSetupGiven, commandLine.forcedSetup)) {
        // No usable setup file yet: the menu comes first, and only an
        // accepted menu lets the run go on, with the settings just chosen.
        if (menu.setupMenu() == MenuResult::Cancelled) exit.exitProgram(ExitSuccess);
        setupFile.saveSetupFile();
    }
    if (!commandLine.wordGiven) runSetupMenuOnly();
    if (commandLine.wordIs("EDIT")) runEditorMode();
    downloadRun();
}

void Program::printBanner() {
    console.printText("`===== Corvane Quillon v1.9  [/h for help]`===== ~");
    printPlain(MakerNotice);
    console.printText("`===== ~");
    printPlain(MakerTelephone);
    console.printText("``~");
}

void Program::printPlain(const char* text) {
    for (; *text != 0; ++text) console.putChar(uint8_t(*text));
}

void Program::printHelp() {
    console.printText(
        "`Command line syntax:``"
        "QUIL x                 ;invoke setup menu`"
        "QUIL filename x        ;download file`"
        "QUIL EDIT x            ;invoke editor`"
        "QUIL MONO x            ;toggle monochrome mode`"
        "`Note: x is an optional digit which forces the use of that setup`~");
    exit.exitProgram(ExitSuccess);
}

void Program::toggleMonochrome() {
    // A missing or bad setup file leaves the block at zero; the toggle then
    // writes ten default setups with the new flag.
    (void)setupFile.loadSetupFile(commandLine.forcedSetupGiven, commandLine.forcedSetup);
    setups.block.monoFlag ^= 0x01;
    setupFile.saveSetupFile();
    console.printText((setups.block.monoFlag & 0x01) ? "`Monochrome mode is ON`~" : "`Monochrome mode is OFF`~");
    exit.exitProgram(ExitSuccess);
}

void Program::runSetupMenuOnly() {
    if (!flags.menuShown && menu.setupMenu() == MenuResult::Accepted) setupFile.saveSetupFile();
    exit.exitProgram(ExitSuccess);
}

// The editor always works on the existing cache file, whatever CacheMode
// says; its edits reach QUIL.BIN when the file is closed.
void Program::runEditorMode() {
    cache.openCacheFile();
    editor.runEditor();
    cache.closeCacheFile();
    exit.exitProgram(ExitSuccess);
}

void Program::downloadRun() {
    // The cache file comes first: a New mode refills the image even when the
    // input file then turns out to be missing.
    if (setups.liveSetup.cacheMode == CacheUpdate) {
        cache.openCacheFile();
    } else {
        cache.createCacheFile();
    }
    console.printText("Reading input file...`~");
    if (files.openFile(commandLine.commandWord) == OpenResult::NotFound) {
        failOnDosError(exit, PrefixInputFile, DosErrorFileNotFound);
    }
    loader.loadInputFile();

    if (setups.liveSetup.portSetting == PortOff) {
        cache.closeCacheFile();
        printSummary();
    }
    pages.flushPages();
    console.printText("Downloading...`~");
    bool sent = link.downloadImage();
    cache.closeCacheFile();
    if (!sent) {
        exit.failWith(NoPrefix,
                      "Quillon must be:`"
                      "\t  - connected to a parallel port`"
                      "\t  - powered by the target system`~");
    }
    printSummary();
}

void Program::printSummary() {
    const LoadStatistics& loaded = loader.statistics();
    console.printText("`===== Done - ~");
    console.printHex24(loaded.bytesStored);
    console.printText("h~");
    if (setups.liveSetup.cacheMode == CacheNew00) console.printText(" new~");
    console.printText(" bytes~");
    if (loaded.highestAddress != 0) {
        console.printText(" - highest ~");
        console.printHex24(loaded.highestAddress);
        console.printText("h~");
    }
    if (loaded.outOfRange) console.printText(" - out of range data ignored~");
    console.printText("`~");
    exit.exitProgram(ExitSuccess);
}

}  // namespace quil
