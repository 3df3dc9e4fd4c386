#pragma once
// The Linux side of the command line, shared by quil and quil-sim: the
// options a Linux user expects (-h, --help, --version, --) are taken out
// before the remaining words go on to the program as its DOS command tail.
// "/h", MONO, EDIT, the setup digit and the file name pass through
// untouched; they are the program's own words.
#include <string>
#include <vector>

namespace quil::host {

struct CommandOptions {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::vector<std::string> words;  // for the DOS command tail
    std::string error;               // with Action::Error: the line for standard error, without the name
};

// Scans `arguments` (argv without the program's name). A word that starts
// with "-" and is not one of the options is an error; after "--" every word
// is a word, so a file named "-x" can still be loaded. A lone "-" is a word.
CommandOptions scanCommandOptions(const std::vector<std::string>& arguments);

// Turns Run into Error when the words cannot reach the program even with
// stand-ins for long names (typed_paths.h). scanCommandOptions does it.
void refuseWordsThatCannotFit(CommandOptions& options);

// The texts for --help and --version. `extraOptions` is inserted into the
// options list of the usage text (quil-sim's own options).
std::string usageText(const std::string& programName, const std::string& extraOptions = std::string());
std::string versionText(const std::string& programName);

// Exit statuses of the options.
inline constexpr int OptionsDoneStatus = 0;
inline constexpr int OptionsErrorStatus = 2;

// Carries out Help, Version and Error (text on stdout or stderr, then the
// process ends); returns only for Run.
void actOnOptions(const CommandOptions& options, const std::string& programName,
                  const std::string& extraOptions = std::string());

}  // namespace quil::host
