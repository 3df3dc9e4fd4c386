// The documents against what they describe: the README's apt-get line
// against the package list the commands install from, and the manual pages
// against the options that quil and quil-sim print in their --help.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace quil::test {
namespace {

const std::string SourceDir = QUIL_SOURCE_DIR;
const std::string BinaryDir = QUIL_BINARY_DIR;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string commandOutput(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

std::set<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::set<std::string> result;
    for (std::string word; in >> word;) result.insert(word);
    return result;
}

// The packages of one role of tools/packages, with the roles it names in
// brackets.
void addRolePackages(const std::string& list, const std::string& role, std::set<std::string>& packages) {
    std::smatch line;
    ASSERT_TRUE(std::regex_search(list, line, std::regex("(^|\n)" + role + ":([^\n]*)"))) << role;
    for (const std::string& word : words(line[2].str())) {
        if (word.front() == '[')
            addRolePackages(list, word.substr(1, word.size() - 2), packages);
        else
            packages.insert(word);
    }
}

TEST(Documentation, ReadmeInstallLineIsWhatTheBuildAndTestsNeed) {
    const std::string list = fileText(SourceDir + "/tools/packages");
    std::set<std::string> needed;
    addRolePackages(list, "build", needed);
    addRolePackages(list, "test", needed);

    std::smatch line;
    const std::string readme = fileText(SourceDir + "/README.md");
    ASSERT_TRUE(std::regex_search(readme, line, std::regex("\n    sudo apt-get install ([^\n]*)\n")));
    EXPECT_EQ(words(line[1].str()), needed);
}

TEST(Documentation, ReadmeHasTheQuickStartThatTheFreshMachineProofRuns) {
    const std::string readme = fileText(SourceDir + "/README.md");
    EXPECT_NE(readme.find("\n```sh\ntools/demo\n"), std::string::npos);
}

// Every option in a program's --help appears in its manual page.
TEST(Documentation, ManualPagesNameEveryOptionOfTheHelp) {
    for (const std::string program : {"quil", "quil-sim"}) {
        const std::string help = commandOutput("'" + BinaryDir + "/" + program + "' --help </dev/null");
        ASSERT_NE(help.find("Usage: " + program), std::string::npos) << help;
        std::string page = fileText(SourceDir + "/man/" + program + ".1");
        page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
        const std::regex option(R"((^|[ ,])(-h|--[a-z][a-z-]*))");
        size_t options = 0;
        for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it, ++options)
            EXPECT_NE(page.find((*it)[2].str()), std::string::npos) << program << ".1 lacks " << (*it)[2];
        EXPECT_GE(options, 3u) << help;
    }
}

}  // namespace
}  // namespace quil::test
