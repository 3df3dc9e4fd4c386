// Arguments against the DOS command tail: stand-ins where the tail cannot
// carry them, the typed name kept for every argument.
#include "linux/typed_paths.h"

#include <gtest/gtest.h>

namespace quil::host {
namespace {

// Checks the two directions of TypedPaths: from typed arguments to the upper-case words of a DOS
// command tail, and from a DOS name back to the argument as typed. Words that hold blanks, are
// empty or are too long travel as ~1, ~2 and so on. The second test looks these up again.
TEST(TypedPaths, WordsTheTailCannotCarryGetStandIns) {
    const std::string longName(70, 'x');
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> tail;
        bool fits;
    } cases[] = {
        {{"prog.hex", "3"}, {"PROG.HEX", "3"}, true},
        {{"my dir/prog 1.hex", "3"}, {"~1", "3"}, true},
        {{"a\tb", "EDIT"}, {"~1", "EDIT"}, true},
        {{""}, {"~1"}, true},
        {{longName}, {"~1"}, true},
        {{"edit", longName, "mono", "/h", "5"}, {"EDIT", "~1", "MONO", "/H", "5"}, true},
        {{std::string(40, 'a'), std::string(30, 'b'), "c d"}, {"~2", std::string(30, 'B'), "~1"}, true},
        {{std::string(63, 'a')}, {std::string(63, 'A')}, true},  // a blank and 63 bytes: exactly 64
        {std::vector<std::string>(22, "ab"), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.size() > 0 ? c.arguments[0] : "(none)");
        const TypedPaths paths(c.arguments);
        EXPECT_EQ(paths.fits(), c.fits);
        if (c.fits) {
            EXPECT_EQ(paths.tailWords(), c.tail);
        }
    }
}

TEST(TypedPaths, ADosNameLeadsBackToTheArgumentAsTyped) {
    const TypedPaths paths({"Work/prog.hex", "my dir/prog 1.hex"});
    // Starts as true so that the false expected below must come from the call.
    bool standIn = true;
    const std::string* typed = paths.typedPathFor(pc::parseDosPath("WORK/PROG.HEX"), standIn);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(*typed, "Work/prog.hex");
    EXPECT_FALSE(standIn);
    typed = paths.typedPathFor(pc::parseDosPath("~1"), standIn);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(*typed, "my dir/prog 1.hex");
    EXPECT_TRUE(standIn);
    EXPECT_EQ(paths.typedPathFor(pc::parseDosPath("QUIL.BIN"), standIn), nullptr);
    EXPECT_EQ(paths.shownName("~1"), "my dir/prog 1.hex");
    EXPECT_EQ(paths.shownName("QUIL.SET"), "QUIL.SET");
}

}  // namespace
}  // namespace quil::host
