// The Linux options of quil and quil-sim.
#include "linux/command_options.h"

#include <stdio.h>
#include <stdlib.h>

#include "linux/typed_paths.h"
#include "link/emulator_link.h"
#include "base/setup_record.h"

namespace quil::host {
namespace {

constexpr char ProgramVersion[] = QUIL_VERSION;  // the project version, from CMake

// "--" counts as an option here too, so the scan has to test for it before reporting unknown
// options.
bool isOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

}  // namespace

// Scans from left to right, and the first help, version or unknown option settles the action:
// "--help --bad" shows the help, while "--bad --help" reports the error. Words collected before
// that point stay in the result.
CommandOptions scanCommandOptions(const std::vector<std::string>& arguments) {
    CommandOptions options;
    bool optionsEnded = false;
    for (const std::string& word : arguments) {
        // After the first "--" this branch takes everything, so a second "--" becomes an ordinary
        // word.
        if (optionsEnded || !isOption(word)) {
            options.words.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "-h" || word == "--help") {
            options.action = CommandOptions::Action::Help;
            return options;
        } else if (word == "--version") {
            options.action = CommandOptions::Action::Version;
            return options;
        } else {
            options.action = CommandOptions::Action::Error;
            options.error = "unknown option " + word;
            return options;
        }
    }
    // Reached only while the action is still Run, since the other outcomes have returned above.
    refuseWordsThatCannotFit(options);
    return options;
}

void refuseWordsThatCannotFit(CommandOptions& options) {
    // Leaves any action but Run alone, so an earlier error keeps its own text.
    if (options.action != CommandOptions::Action::Run || TypedPaths(options.words).fits()) return;
    options.action = CommandOptions::Action::Error;
    options.error = "the command line is too long: the program takes " + std::to_string(TypedPaths::TailBytesRead) +
                    " characters of words";
}

// `extraOptions` goes in verbatim between the --version and "--" lines, so it must bring its own
// indentation and end with a line feed when it is not empty.
std::string usageText(const std::string& programName, const std::string& extraOptions) {
    const std::string& name = programName;
    // clang-format off
    return "Usage: " + name + " [options] [--] [WORD...]\n"
           "\n"
           "Loads an assembler's output into the image of the Quillon EPROM emulator,\n"
           "edits it and sends it over the parallel port.\n"
           "\n"
           "Run modes (words are not case-sensitive; n is an optional setup digit 0-9):\n"
           "  " + name + " [n]            the setup menu\n"
           "  " + name + " FILE [n]       load FILE into QUIL.BIN and download the image\n"
           "  " + name + " EDIT [n]       edit the image in QUIL.BIN on the full screen\n"
           "  " + name + " MONO [n]       switch the monochrome display on or off\n"
           "  " + name + " /h             the DOS command syntax\n"
           "\n"
           "Options:\n"
           "  -h, --help        this text\n"
           "  --version         the version\n" +
           extraOptions +
           "  --                end of the options: a FILE may then start with '-'\n"
           "\n"
           "Files: QUIL.SET (the ten setups) and QUIL.BIN (the image) are kept in the\n"
           "current directory; other files are found whatever the case of their names.\n"
           "The full screen and the keys use the terminal (/dev/tty); standard output\n"
           "carries the program's messages and may be redirected.\n"
           "\n"
           "Exit status: 0 when the run did its job, 1 after an error or a failed\n"
           "download, 2 for a bad option, 128 + n after signal n.\n";
    // clang-format on
}

// The pulse and pass counts come from the download table's 27010 row, so a change to that row
// shows up here without an edit. One pass is printed as "1 pass)", two as "2 passes)".
std::string versionText(const std::string& programName) {
    const DownloadRow row = DownloadTable[Rom27010];
    return programName + " " + ProgramVersion + " (27010 lead-in: " + std::to_string(row.leadInPulses) + " pulses, " +
           std::to_string(row.passes) + (row.passes == 1 ? " pass)\n" : " passes)\n");
}

// Help and Version break out of the switch to the shared exit with status 0, while Error leaves
// from inside it with status 2. Code after a call to this function therefore runs only for Run.
void actOnOptions(const CommandOptions& options, const std::string& programName, const std::string& extraOptions) {
    switch (options.action) {
    case CommandOptions::Action::Run: return;
    case CommandOptions::Action::Help: fputs(usageText(programName, extraOptions).c_str(), stdout); break;
    case CommandOptions::Action::Version: fputs(versionText(programName).c_str(), stdout); break;
    case CommandOptions::Action::Error:
        // The program name is put in front here, which is why `error` is stored without it: "quil:
        // unknown option -x".
        fprintf(stderr, "%s: %s\n", programName.c_str(), options.error.c_str());
        fprintf(stderr, "Try '%s --help' for more information.\n", programName.c_str());
        exit(OptionsErrorStatus);
    }
    fflush(stdout);
    exit(OptionsDoneStatus);
}

}  // namespace quil::host
