// The command line from the program's arguments to the words the program
// acts on: the Linux host builds the DOS command tail from the arguments
// (NUL bytes of the input separate them), the simulated PC's program
// segment prefix must hold the same bytes for the same text, and the
// program's copy and word scan must agree with a plain model of the
// grammar: the first 64 bytes, a to z upper-cased, words split at blanks,
// ended by any control byte, the last one-digit word and the last other
// word kept.
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "pc/command_tail.h"
#include "shell/command_line.h"
#include "sim/sim_pc.h"

namespace {

using quil::fuzz::check;

struct ExpectedWords {
    std::string word;
    bool wordGiven = false;
    int digit = -1;
};

ExpectedWords referenceScan(const std::string& tail) {
    std::string copied = tail.substr(0, 64);
    for (char& c : copied) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    ExpectedWords expected;
    std::string current;
    auto endWord = [&] {
        if (current.size() == 1 && current[0] >= '0' && current[0] <= '9') {
            expected.digit = current[0] - '0';
        } else if (!current.empty()) {
            expected.word = current;
            expected.wordGiven = true;
        }
        current.clear();
    };
    for (char c : copied) {
        uint8_t b = uint8_t(c);
        if (b < 0x20) break;
        if (b == 0x20) {
            endWord();
        } else {
            current += c;
        }
    }
    endWord();
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words(1);
    for (size_t i = 0; i < size && words.size() <= 40; ++i) {
        if (data[i] == 0) {
            words.emplace_back();
        } else {
            words.back() += char(data[i]);
        }
    }
    quil::pc::CommandTail hostTail(words);
    check(hostTail.length() <= quil::pc::CommandTail::MaxTextBytes, "a command tail longer than DOS holds");
    std::string text;
    for (uint8_t i = 0; i < hostTail.length(); ++i) text += char(hostTail.pspByte(uint8_t(0x81 + i)));
    check(hostTail.pspByte(uint8_t(0x81 + hostTail.length())) == '\r', "the command tail does not end with CR");

    quil::sim::SimPc pc;
    pc.setCommandTail(text);
    for (unsigned offset = 0x80; offset < 0x100; ++offset) {
        check(pc.pspByte(uint8_t(offset)) == hostTail.pspByte(uint8_t(offset)),
              "the Linux host and the simulated PC build different prefixes");
    }

    quil::CommandLine line;
    line.copyCommandTail(pc);
    line.scanWords();
    ExpectedWords expected = referenceScan(text + '\r');
    check(line.wordGiven == expected.wordGiven, "wordGiven differs from the grammar");
    check(std::string(line.commandWord) == expected.word, "commandWord differs from the grammar");
    check(line.forcedSetupGiven == (expected.digit >= 0), "forcedSetupGiven differs from the grammar");
    if (expected.digit >= 0) check(line.forcedSetup == expected.digit, "forcedSetup differs from the grammar");
    check(line.commandTail[quil::CommandTailCopied] == 0, "the copied tail lost its final 0");
    return 0;
}
