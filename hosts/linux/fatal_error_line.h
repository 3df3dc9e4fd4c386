#pragma once
// The fatal error of a run as one line for standard error, for logs of
// scripted runs: the program's console output is watched for the error
// printer's "ERROR!!!  " and the bell, and the line names the program, the
// file the error concerns and the message, with the prefix the program put
// before it ("quil: PROG.HEX: input file error: File not found"). Standard
// output itself keeps every byte.
#include <stdint.h>

#include <string>

namespace quil::host {

class FatalErrorLine {
public:
    // Every byte the program sends to standard output.
    void consoleByte(uint8_t character);
    // The names the program opens and creates, as it gives them.
    void opened(const char* name);
    void created(const char* name);

    // The program's full screen as the run ends (its window's characters,
    // row after row): an error raised there is printed into it, not to
    // standard output.
    void screenText(const std::string& window);

    bool seen() const { return seen_; }
    // The line, without its line feed ("" when no error was seen).
    std::string line(const std::string& programName) const;

private:
    std::string fileConcerned() const;

    std::string currentLine_;  // since the last line feed, up to the error
    std::string prefix_;       // what stood before "ERROR!!!  " on its line
    std::string message_;      // everything after the bell
    bool seen_ = false;
    std::string lastOpened_;  // the last file opened that is not QUIL.SET or QUIL.BIN
    std::string lastCreated_;
};

}  // namespace quil::host
