// Arguments against the DOS command tail.
#include "linux/typed_paths.h"

namespace quil::host {
namespace {

// As the program copies the tail: a to z upper-cased, every other byte kept.
std::string dosUpperCase(std::string text) {
    for (char& character : text) {
        if (character >= 'a' && character <= 'z') character = char(character - 'a' + 'A');
    }
    return text;
}

bool tailCanCarry(const std::string& word) {
    if (word.empty()) return false;
    for (unsigned char character : word) {
        if (character <= 0x20) return false;  // a blank splits it, a control byte ends the tail
    }
    return true;
}

// The program's own words, which are never stood in for.
bool isProgramWord(const std::string& word) {
    const std::string upper = dosUpperCase(word);
    return upper == "/H" || upper == "MONO" || upper == "EDIT" ||
           (word.size() == 1 && word[0] >= '0' && word[0] <= '9');
}

size_t tailLength(const std::vector<std::string>& words) {
    size_t length = 0;
    for (const std::string& word : words) length += 1 + word.size();  // a blank before each
    return length;
}

bool samePath(const pc::DosPath& a, const pc::DosPath& b) {
    return a.components == b.components && a.fromRoot == b.fromRoot && a.directoryWanted == b.directoryWanted;
}

}  // namespace

TypedPaths::TypedPaths(const std::vector<std::string>& arguments) {
    unsigned standIns = 0;
    auto standInFor = [&](Argument& argument) {
        argument.dosWord = "~" + std::to_string(++standIns);
        argument.standIn = true;
    };
    for (const std::string& typed : arguments) {
        Argument argument{typed, dosUpperCase(typed), false};
        if (!tailCanCarry(typed)) standInFor(argument);
        arguments_.push_back(argument);
    }
    // Too long for the bytes the program reads: the longest file names give
    // way to stand-ins until the words fit.
    auto words = [&] {
        std::vector<std::string> list;
        for (const Argument& argument : arguments_) list.push_back(argument.dosWord);
        return list;
    };
    while (tailLength(words()) > TailBytesRead) {
        Argument* longest = nullptr;
        for (Argument& argument : arguments_) {
            if (argument.standIn || isProgramWord(argument.typed)) continue;
            if (longest == nullptr || argument.typed.size() > longest->typed.size()) longest = &argument;
        }
        if (longest == nullptr || longest->typed.size() <= 2) {
            fits_ = false;
            break;
        }
        standInFor(*longest);
    }
    tailWords_ = words();
}

const TypedPaths::Argument* TypedPaths::argumentFor(const pc::DosPath& path) const {
    for (const Argument& argument : arguments_) {
        if (samePath(pc::parseDosPath(argument.dosWord.c_str()), path)) return &argument;
    }
    return nullptr;
}

const std::string* TypedPaths::typedPathFor(const pc::DosPath& path, bool& standIn) const {
    const Argument* argument = argumentFor(path);
    standIn = argument != nullptr && argument->standIn;
    return argument != nullptr ? &argument->typed : nullptr;
}

std::string TypedPaths::shownName(const char* dosName) const {
    const Argument* argument = argumentFor(pc::parseDosPath(dosName));
    return argument != nullptr ? argument->typed : std::string(dosName);
}

}  // namespace quil::host
