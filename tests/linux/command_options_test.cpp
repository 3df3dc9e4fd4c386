// The Linux options in front of the program's own words.
#include "linux/command_options.h"

#include <gtest/gtest.h>

namespace quil::host {
namespace {

using Action = CommandOptions::Action;

// The rows fix the scanning rules: option names are case-sensitive, a lone "-" and words starting
// with "/" pass through, and the first "--" is dropped while everything after it, even another
// "--", is a word. In the --version row the later -x raises no error.
TEST(CommandOptions, OptionsAreTakenOutAndWordsPassUntouched) {
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        std::vector<std::string> words;
        const char* error;
    } cases[] = {
        {{}, Action::Run, {}, ""},
        {{"prog.hex", "3"}, Action::Run, {"prog.hex", "3"}, ""},
        {{"/h"}, Action::Run, {"/h"}, ""},
        {{"/H", "mono", "EDIT", "-"}, Action::Run, {"/H", "mono", "EDIT", "-"}, ""},
        {{"-h"}, Action::Help, {}, ""},
        {{"PROG.HEX", "--help"}, Action::Help, {"PROG.HEX"}, ""},
        {{"--version", "-x"}, Action::Version, {}, ""},
        {{"-x"}, Action::Error, {}, "unknown option -x"},
        {{"--chips", "d"}, Action::Error, {}, "unknown option --chips"},
        {{"-H"}, Action::Error, {}, "unknown option -H"},
        {{"--", "-x", "--help", "--"}, Action::Run, {"-x", "--help", "--"}, ""},
        {{"a b", "--", "-h"}, Action::Run, {"a b", "-h"}, ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& word : c.arguments) shown += "[" + word + "]";
        SCOPED_TRACE(shown);
        const CommandOptions options = scanCommandOptions(c.arguments);
        EXPECT_EQ(options.action, c.action);
        // Words are compared only when the program is to run; the lists in the other rows are not
        // checked.
        if (c.action == Action::Run) {
            EXPECT_EQ(options.words, c.words);
        }
        EXPECT_EQ(options.error, c.error);
    }
}

TEST(CommandOptions, UsageNamesTheRunModesOptionsAndFiles) {
    // The second argument is extra option text from the caller, which must turn up in the usage as
    // "--chips DIR".
    const std::string usage = usageText("quil-sim", "  --chips DIR       the chips\n");
    for (const char* part : {"quil-sim FILE [n]", "quil-sim EDIT [n]", "quil-sim MONO [n]", "quil-sim /h", "-h, --help",
                             "--version", "--chips DIR", "QUIL.SET", "QUIL.BIN", "current directory"}) {
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    }
    // rfind from position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(versionText("quil").rfind("quil 1.9 ", 0), 0u);
}

}  // namespace
}  // namespace quil::host
