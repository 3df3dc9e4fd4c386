#pragma once
// The program's arguments as typed, against the DOS command tail that
// carries them. The tail holds words without blanks, and the program reads
// only its first 64 bytes, upper-cased. So an argument the tail cannot carry
// (a blank or control byte in it, or too long for the 64 bytes) reaches the
// program as a short stand-in word ("~1", "~2", ...), the way long names
// reach DOS programs on other systems as short names; the disk maps the
// stand-in back to that exact path. Any argument is also remembered as
// typed, so that where a file exists in exactly the case typed, that file is
// used before any case-insensitive match.
#include <string>
#include <vector>

#include "pc/dos_path.h"

namespace quil::host {

class TypedPaths {
public:
    // How many bytes of the tail the program reads.
    static constexpr size_t TailBytesRead = 64;

    TypedPaths() = default;
    explicit TypedPaths(const std::vector<std::string>& arguments);

    // False when even with stand-ins the words do not fit the tail.
    bool fits() const { return fits_; }
    // The words for the DOS command tail.
    const std::vector<std::string>& tailWords() const { return tailWords_; }

    // The argument the program means by `path`, as typed, where it is one of
    // the arguments (null otherwise); `standIn` says whether the program got
    // a stand-in for it.
    const std::string* typedPathFor(const pc::DosPath& path, bool& standIn) const;
    // The name to show for a DOS name in messages: the argument as typed.
    std::string shownName(const char* dosName) const;

private:
    struct Argument {
        std::string typed;
        std::string dosWord;  // as the program sees it: upper-cased, or the stand-in
        bool standIn;
    };
    const Argument* argumentFor(const pc::DosPath& path) const;

    std::vector<Argument> arguments_;
    std::vector<std::string> tailWords_;
    bool fits_ = true;
};

}  // namespace quil::host
