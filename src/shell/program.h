#pragma once
// The program: owns every piece of state of one run, built on a Machine.
// run() starts up, chooses the run mode and ends through the exit path.
#include <stdint.h>
#include "machine/machine.h"
#include "console/console.h"
#include "editor/editor.h"
#include "formats/loader.h"
#include "link/emulator_link.h"
#include "setup/setup_menu.h"
#include "shell/command_line.h"
#include "shell/editor_services.h"
#include "base/exit_path.h"
#include "base/run_flags.h"
#include "setup/setup_file.h"
#include "base/setup_record.h"
#include "store/cache_file.h"
#include "store/file_layer.h"
#include "store/geometry.h"
#include "store/page_buffer.h"

namespace quil {

class ProgramParts;

class Program {
public:
    explicit Program(Machine& machine);

    [[noreturn]] void run();

    // The setup in force: what an imitation of the emulator on the port
    // needs to know to take a download as the real units would.
    const SetupRecord& liveSetup() const { return setups.liveSetup; }

private:
    // The one way in to the parts for tests, fuzz targets and benchmarks.
    friend class ProgramParts;

    Machine& machine;
    SetupState setups;
    RunFlags flags;
    CommandLine commandLine;
    Console console;
    ExitPath exit;
    FileLayer files;
    ImageGeometry geometry;
    PageBuffer pages;
    CacheFile cache;
    SetupFile setupFile;
    Loader loader;
    EmulatorLink link;
    SetupMenu menu;
    EditorServices editorServices;
    Editor editor;

    void printBanner();
    void printPlain(const char* text);
    [[noreturn]] void printHelp();
    [[noreturn]] void toggleMonochrome();
    [[noreturn]] void runSetupMenuOnly();
    [[noreturn]] void runEditorMode();
    [[noreturn]] void downloadRun();
    [[noreturn]] void printSummary();
};

}  // namespace quil
