/*
 * Runs quil-sim through the shell in a scratch directory filled with the caller's files and
 * gathers the results into a QuilSimRun. All reading back happens before the function returns,
 * while the scratch directory still exists.
 */
#include "quil_sim_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "linux/scratch_directory.h"

namespace quil::dos_cpu {

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// A word for the shell, in single quotes.
std::string quoted(const std::string& word) {
    std::string text = "'";
    // A quote in the word closes the string, adds an escaped quote and opens it again: a'b becomes
    // 'a'\''b'.
    for (char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

}  // namespace

QuilSimRun runQuilSim(const std::map<std::string, std::vector<uint8_t>>& files, const std::vector<std::string>& words) {
    test::ScratchDirectory scratch;
    for (const auto& [name, bytes] : files) scratch.putFile(name, bytes);
    std::string command = "cd " + quoted(scratch.path()) + " && exec setsid -w " +
                          quoted(std::string(QUIL_BINARY_DIR) + "/quil-sim") + " --chips .chips --";
    for (const std::string& word : words) command += " " + quoted(word);
    command += " </dev/null >.out 2>.err";
    QuilSimRun run;
    const int status = std::system(command.c_str());
    // -1 stands for an end without an exit status, such as by a signal.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = scratch.file(".out");
    run.errors = scratch.file(".err");
    for (unsigned chip = 0; scratch.exists(".chips/chip" + std::to_string(chip) + ".bin"); ++chip)
        run.chips.push_back(bytesOf(scratch.file(".chips/chip" + std::to_string(chip) + ".bin")));
    // Names with a leading dot, among them the run's own .out, .err and .chips, stay out of the
    // files.
    for (const std::string& name : scratch.names())
        if (name[0] != '.') run.files[name] = bytesOf(scratch.file(name));
    return run;
}

}  // namespace quil::dos_cpu
