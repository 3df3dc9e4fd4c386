/*
 * Splits a name in one pass into the pieces between separators, once the drive is removed and the
 * two flags are set.
 */
#include "pc/dos_path.h"

namespace quil::pc {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

DosPath parseDosPath(const char* name) {
    std::string given(name);
    // The drive goes first so that the root test sees the separator: "C:\A" becomes "\A", and "C:"
    // becomes empty.
    if (given.size() >= 2 && given[1] == ':' && isLetter(given[0])) given.erase(0, 2);
    DosPath path;
    path.fromRoot = !given.empty() && isSeparator(given.front());
    path.directoryWanted = !given.empty() && isSeparator(given.back());
    std::string part;
    for (char c : given) {
        if (!isSeparator(c)) {
            part += c;
        } else if (!part.empty()) {
            path.components.push_back(part);
            part.clear();
        }
    }
    if (!part.empty()) path.components.push_back(part);
    return path;
}

}  // namespace quil::pc
