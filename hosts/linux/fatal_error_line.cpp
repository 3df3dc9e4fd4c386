// Watching the console output for the fatal error.
#include "linux/fatal_error_line.h"

#include <strings.h>

namespace quil::host {
namespace {

constexpr char ErrorLead[] = "ERROR!!!  \x07";
constexpr char CacheFileName[] = "QUIL.BIN";
constexpr char SetupFileName[] = "QUIL.SET";
constexpr char DownloadFailure[] = "Quillon must be";

bool isOwnFile(const char* name) {
    return strcasecmp(name, CacheFileName) == 0 || strcasecmp(name, SetupFileName) == 0;
}

// Blanks, tabs and line ends as single blanks; none at the ends.
std::string squeezed(const std::string& text) {
    std::string out;
    // Read as unsigned, or bytes from 80h up could be negative and pass for blanks.
    for (unsigned char character : text) {
        const bool blank = character <= 0x20;
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += char(character);
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string lowerCase(std::string text) {
    for (char& character : text) {
        if (character >= 'A' && character <= 'Z') character = char(character - 'A' + 'a');
    }
    return text;
}

}  // namespace

void FatalErrorLine::consoleByte(uint8_t character) {
    // Once the lead has passed, line feeds too belong to the message, and the prefix stays as it
    // is.
    if (seen_) {
        message_ += char(character);
        return;
    }
    if (character == '\n') {
        currentLine_.clear();
        return;
    }
    currentLine_ += char(character);
    const size_t leadLength = sizeof ErrorLead - 1;
    // Only the end of the line is compared, so other text may stand before the lead and becomes
    // the prefix.
    if (currentLine_.size() >= leadLength &&
        currentLine_.compare(currentLine_.size() - leadLength, leadLength, ErrorLead) == 0) {
        seen_ = true;
        prefix_ = squeezed(currentLine_.substr(0, currentLine_.size() - leadLength));
    }
}

// On the full screen the error's line ends are cells of their own (CR and
// LF) and the bell goes to standard output alone.
void FatalErrorLine::screenText(const std::string& window) {
    if (seen_) return;
    const std::string lead(ErrorLead, sizeof ErrorLead - 2);  // without the bell
    const size_t at = window.rfind(lead);
    if (at == std::string::npos) return;
    const size_t lineStart = window.rfind('\n', at);
    const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    const size_t end = window.find('\r', at);
    seen_ = true;
    prefix_ = squeezed(window.substr(from, at - from));
    // For a window holding LF, "OUTPUT FILE ERROR!!!  Disk full" and CR, at is 13, from is 1 and
    // end is 32: the prefix is OUTPUT FILE, and the message the 32 - 13 - 10 = 9 characters of
    // Disk full.
    message_ = window.substr(at + lead.size(), end == std::string::npos ? std::string::npos : end - at - lead.size());
}

void FatalErrorLine::opened(const char* name) {
    // The names freeze once the error is seen, so a file opened afterwards does not take the place
    // of the one concerned.
    if (!seen_ && !isOwnFile(name)) lastOpened_ = name;
}

void FatalErrorLine::created(const char* name) {
    if (!seen_) lastCreated_ = name;
}

// The prefix decides which name is given, compared in capitals as the program printed it. A
// message beginning with DownloadFailure concerns no file, so the name is empty.
std::string FatalErrorLine::fileConcerned() const {
    if (prefix_ == "CACHE FILE") return CacheFileName;
    if (prefix_ == "OUTPUT FILE" || prefix_ == "FILE WRITE") return lastCreated_;
    if (squeezed(message_).rfind(DownloadFailure, 0) == 0) return std::string();
    return lastOpened_;  // the input file: opening, reading, its format
}

// Prefix FILE WRITE, last created file OUT.HEX and message Disk full give "quil: OUT.HEX: file
// write error: Disk full"; an empty file name or prefix is left out together with its punctuation.
std::string FatalErrorLine::line(const std::string& programName) const {
    if (!seen_) return std::string();
    std::string text = programName + ": ";
    const std::string file = fileConcerned();
    if (!file.empty()) text += file + ": ";
    if (!prefix_.empty()) text += lowerCase(prefix_) + " error: ";
    return text + squeezed(message_);
}

}  // namespace quil::host
