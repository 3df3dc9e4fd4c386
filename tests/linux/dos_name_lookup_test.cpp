// Finding the host file a DOS name means: per component, exact name first,
// then the name in any case; both separators; absolute and relative names.
#include "linux/dos_name_lookup.h"

#include <gtest/gtest.h>

#include "scratch_directory.h"
#include "machine/machine.h"

namespace quil::host {
namespace {

// Parses the DOS name and looks it up in one step, so these tests cover both together.
DosNameLookup lookUp(const char* name) { return lookUpDosName(pc::parseDosPath(name)); }

class DosNameLookupTest : public ::testing::Test {
protected:
    test::ScratchDirectory scratch;

    // The names mix cases, so all-capitals spellings of them have no exact match and must be found
    // by the any-case search.
    void SetUp() override {
        scratch.putFile("Work/Sub/prog.hex", "hex");
        scratch.putFile("quil.set", "set");
        scratch.putFile("plain.txt", "text");
        scratch.makeDirectory("Empty");
    }
};

// The path found has the spelling on disk. Repeated separators shrink to one and a leading C: is
// dropped, but "." and ".." stay in the path as written.
TEST_F(DosNameLookupTest, FindsEachComponentInAnyCase) {
    struct Case {
        std::string name;
        std::string path;  // expected, inside the scratch directory
    } cases[] = {
        {"QUIL.SET", "quil.set"},
        {"Quil.Set", "quil.set"},
        {"WORK\\SUB\\PROG.HEX", "Work/Sub/prog.hex"},
        {"work/sub\\Prog.Hex", "Work/Sub/prog.hex"},
        {"WORK//SUB\\\\PROG.HEX", "Work/Sub/prog.hex"},
        {"./WORK/../QUIL.SET", "./Work/../quil.set"},
        {"C:WORK\\SUB\\PROG.HEX", "Work/Sub/prog.hex"},
    };
    // The names are relative, so the scratch directory has to be the current one during the
    // lookups.
    test::CurrentDirectory inside(scratch.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosNameLookup found = lookUp(c.name.c_str());
        EXPECT_EQ(found.error, 0);
        EXPECT_TRUE(found.exists);
        EXPECT_FALSE(found.directory);
        EXPECT_EQ(found.path, c.path);
    }
}

TEST_F(DosNameLookupTest, AbsoluteNamesWorkWithEitherSeparator) {
    std::string backslashed = scratch.path() + "\\WORK\\SUB\\PROG.HEX";
    DosNameLookup found = lookUp(backslashed.c_str());
    EXPECT_TRUE(found.exists);
    EXPECT_EQ(found.path, scratch.path() + "/Work/Sub/prog.hex");
}

TEST_F(DosNameLookupTest, TheExactNameWinsAndOtherwiseTheFirstInByteOrder) {
    scratch.putFile("CASE.TXT", "upper");
    scratch.putFile("case.txt", "lower");
    scratch.putFile("Case.txt", "mixed");
    test::CurrentDirectory inside(scratch.path());
    EXPECT_EQ(lookUp("case.txt").path, "case.txt");
    EXPECT_EQ(lookUp("Case.txt").path, "Case.txt");
    // No exact match exists, so three files compete. Capitals sort before small letters in byte
    // order, which makes the result independent of the order in which the directory lists them.
    EXPECT_EQ(lookUp("cASE.TXT").path, "CASE.TXT");  // "CASE.TXT" < "Case.txt" < "case.txt"
}

// A missing last name is no error, since a create needs the path: existing directories take their
// spelling on disk, the new name keeps the caller's.
TEST_F(DosNameLookupTest, AMissingLastComponentIsNamedInsideTheDirectoryFound) {
    test::CurrentDirectory inside(scratch.path());
    DosNameLookup found = lookUp("WORK\\SUB\\NEW.BIN");
    EXPECT_EQ(found.error, 0);
    EXPECT_FALSE(found.exists);
    EXPECT_EQ(found.path, "Work/Sub/NEW.BIN");
}

TEST_F(DosNameLookupTest, DirectoriesAreReportedAsSuch) {
    test::CurrentDirectory inside(scratch.path());
    for (const char* name : {"EMPTY", "empty\\", "WORK/SUB", ".", "/"}) {
        SCOPED_TRACE(name);
        DosNameLookup found = lookUp(name);
        EXPECT_EQ(found.error, 0);
        EXPECT_TRUE(found.exists);
        EXPECT_TRUE(found.directory);
    }
}

// Unlike a missing last name, a missing directory is an error. So is a file followed by a
// separator, even with nothing after it: "QUIL.SET/" asks for a directory.
TEST_F(DosNameLookupTest, AProblemOnTheWayIsPathNotFound) {
    test::CurrentDirectory inside(scratch.path());
    for (const char* name : {"NODIR\\X.HEX", "WORK\\NOSUB\\PROG.HEX", "PLAIN.TXT\\X", "QUIL.SET/"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(lookUp(name).error, DosErrorPathNotFound);
    }
}

}  // namespace
}  // namespace quil::host
