// Replacing a file only when the new one is complete: what is left on disk
// after each way a replacement can end, and what is refused before it starts.
#include "linux/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "machine/machine.h"
#include "scratch_directory.h"

namespace quil::host {
namespace {

class FileReplacementTest : public ::testing::Test {
protected:
    test::ScratchDirectory scratch;
    FileReplacements replacements;
    std::string path = scratch / "QUIL.SET";

    int begin() {
        FileReplacements::Started started = replacements.begin(path, 0666, true);
        EXPECT_EQ(started.error, 0);
        return started.descriptor;
    }
    void put(int descriptor, const std::string& bytes) {
        ASSERT_EQ(write(descriptor, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
};

TEST_F(FileReplacementTest, TheOldFileStaysUntilTheNewOneIsFinished) {
    scratch.putFile("QUIL.SET", "old");
    int descriptor = begin();
    put(descriptor, "new contents");
    EXPECT_EQ(scratch.file("QUIL.SET"), "old");
    EXPECT_EQ(replacements.finish(descriptor), 0);
    EXPECT_EQ(scratch.file("QUIL.SET"), "new contents");
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"QUIL.SET"});
}

TEST_F(FileReplacementTest, AnIncompleteOrAbandonedFileIsDroppedAndTheOldOneKept) {
    for (bool abandon : {false, true}) {
        SCOPED_TRACE(abandon ? "abandoned" : "incomplete");
        scratch.putFile("QUIL.SET", "old");
        int descriptor = begin();
        put(descriptor, "half");
        if (abandon) {
            replacements.abandonAll();
        } else {
            replacements.markIncomplete(descriptor);
            EXPECT_EQ(replacements.finish(descriptor), 0);
        }
        EXPECT_FALSE(replacements.pending(descriptor));
        EXPECT_EQ(scratch.file("QUIL.SET"), "old");
        EXPECT_EQ(scratch.names(), std::vector<std::string>{"QUIL.SET"});
    }
}

// A killed run leaves its temporary file; the next replacement removes it,
// and a link planted under that name is removed, not written through.
TEST_F(FileReplacementTest, WhateverHasTheTemporaryNameIsRemovedFirst) {
    scratch.putFile("outside", "untouched");
    for (bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a stale file");
        std::string temporary = replacementNameFor(path);
        if (link) {
            ASSERT_EQ(symlink((scratch / "outside").c_str(), temporary.c_str()), 0);
        } else {
            scratch.putFile(temporary.substr(scratch.path().size() + 1), "stale");
        }
        int descriptor = begin();
        put(descriptor, "fresh");
        EXPECT_EQ(replacements.finish(descriptor), 0);
        EXPECT_EQ(scratch.file("QUIL.SET"), "fresh");
        EXPECT_EQ(scratch.file("outside"), "untouched");
        EXPECT_EQ(scratch.names(), (std::vector<std::string>{"QUIL.SET", "outside"}));
    }
}

// Two replacements of one file at once: each stands on its own, and the
// one finished last is what stays.
TEST_F(FileReplacementTest, TwoReplacementsOfOneFileAtOnceDoNotMix) {
    int first = begin();
    int second = begin();
    put(first, "first");
    put(second, "second");
    EXPECT_EQ(replacements.finish(second), 0);
    EXPECT_EQ(scratch.file("QUIL.SET"), "second");
    EXPECT_EQ(replacements.finish(first), 0);
    EXPECT_EQ(scratch.file("QUIL.SET"), "first");
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"QUIL.SET"});
}

// The second create of a name in another case takes the name the first
// will have, so one name stays, as DOS keeps one.
TEST_F(FileReplacementTest, TwoReplacementsOfANameInTwoCasesEndAsOneName) {
    FileReplacements::Started lower = replacements.begin(scratch / "quil.set", 0666, true);
    int upper = begin();
    put(lower.descriptor, "lower");
    EXPECT_EQ(replacements.finish(lower.descriptor), 0);
    EXPECT_EQ(replacements.finish(upper), 0);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"quil.set"});
    EXPECT_EQ(scratch.file("quil.set"), "");
}

TEST_F(FileReplacementTest, TheNewFileKeepsTheOldOnesPermissions) {
    scratch.putFile("QUIL.SET", "old");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    int descriptor = begin();
    EXPECT_EQ(replacements.finish(descriptor), 0);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(FileReplacementTest, WhatIsNotARegularFileIsRefusedAndLeftAsItWas) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    FileReplacements::Started started = replacements.begin(path, 0666, true);
    EXPECT_EQ(started.error, DosErrorAccessDenied);
    EXPECT_EQ(started.descriptor, -1);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"QUIL.SET"});
}

}  // namespace
}  // namespace quil::host
