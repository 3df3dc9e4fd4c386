// The screen side of the DOS tests, without QUIL.EXE: keys read through
// int 21h function 06h from a redirected standard input, the snapshot key
// of KEYPAUSE taken in the middle of them, and the screenshot read back
// cell by cell after learning the glyphs from GLYPHS.COM, on a colour and
// on a monochrome adapter.
#include <gtest/gtest.h>

#include "dos/cell_reader.h"
#include "dos/dosbox_run.h"

namespace quil::test {
namespace {

TEST(DosScreenReader, KeysShownByAProgramAreReadBackCellByCell) {
    std::string missing;
    if (!dosboxPresent(true, missing)) GTEST_SKIP() << missing << " is not installed: no DOS screen tests";
    for (const char* machine : {"svga_s3", "hercules"}) {
        SCOPED_TRACE(machine);
        const bool mono = std::string(machine) == "hercules";
        DosboxRun dosbox({.machine = machine, .screen = true});
        putHelperPrograms(dosbox);
        // A, B, the extended key F1 (00h 3Bh), C, the snapshot key, Esc.
        dosbox.putFile("KEYS.TXT", std::string("AB\x00\x3B"
                                               "C\x00\xFF\x1B",
                                               8));
        ASSERT_TRUE(dosbox.run({"C:\\GLYPHS.COM", "C:\\KEYPAUSE.COM", "C:\\KEYSHOW.COM <C:\\KEYS.TXT"}))
            << dosbox.failure();
        ASSERT_EQ(dosbox.snapshots().size(), 2u);
        CellReader reader;
        std::string why;
        ASSERT_TRUE(reader.learn(dosbox.snapshots()[0], why)) << why;
        EXPECT_EQ(reader.cellWidth(), 8);

        std::vector<TextCell> expected(2000);
        const uint8_t shown[] = {'A', 'B', 0x00, 0x3B, 'C'};
        for (size_t i = 0; i < sizeof shown; ++i) expected[i] = {shown[i], 0x1E};
        EXPECT_EQ(reader.cellHeight(), mono ? 14 : 16);
        const Screenshot& screen = dosbox.snapshots()[1];
        EXPECT_EQ(reader.differences(screen, expected), "") << reader.text(screen);
        // On the monochrome adapter several attributes look alike; the
        // reader gives the lowest of them.
        EXPECT_EQ(reader.read(screen, 1, 0), (TextCell{'B', uint8_t(mono ? 0x0A : 0x1E)}));
        // One cell off: the reader must see the difference.
        expected[4] = {'D', 0x1E};
        EXPECT_NE(reader.differences(screen, expected), "");
        expected[4] = {'C', 0x70};
        EXPECT_NE(reader.differences(screen, expected), "");
    }
}

}  // namespace
}  // namespace quil::test
