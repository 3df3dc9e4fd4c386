// The cell differ: only cells that differ from the last frame shown.
#include "linux/cell_differ.h"

#include <gtest/gtest.h>

#include <vector>

namespace quil::host {
namespace {

// Collects into a new vector on every call, so the result holds this frame's changes alone. The
// differ gets only a pointer, so the frame must hold columns times rows cells, as set by the last
// reset.
std::vector<CellChange> update(CellDiffer& differ, const std::vector<uint16_t>& frame) {
    std::vector<CellChange> changes;
    differ.update(frame.data(), changes);
    return changes;
}

TEST(CellDiffer, FirstFrameIsAllNewInScreenOrder) {
    CellDiffer differ;
    differ.reset(3, 2);
    const std::vector<CellChange> changes = update(differ, {1, 2, 3, 4, 5, 6});
    ASSERT_EQ(changes.size(), 6u);
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        // With three columns, index 4 is column 1 of row 1 and holds the value 5.
        EXPECT_EQ(changes[i].column, i % 3);
        EXPECT_EQ(changes[i].row, i / 3);
        EXPECT_EQ(changes[i].cell, i + 1);
    }
}

TEST(CellDiffer, BlankCellsCountAsNewAfterAReset) {
    CellDiffer differ;
    differ.reset(2, 1);
    // Zero cells must be reported as well, so a differ that merely cleared its stored frame to
    // zeros on reset would fail here.
    EXPECT_EQ(update(differ, {0, 0}).size(), 2u) << "a reset screen may show anything";
    EXPECT_TRUE(update(differ, {0, 0}).empty());
}

TEST(CellDiffer, OnlyChangedCellsAfterwards) {
    CellDiffer differ;
    differ.reset(4, 2);
    update(differ, {0x0741, 0x0742, 0x0743, 0x0744, 0x0745, 0x0746, 0x0747, 0x0748});
    EXPECT_TRUE(update(differ, {0x0741, 0x0742, 0x0743, 0x0744, 0x0745, 0x0746, 0x0747, 0x0748}).empty());

    // One character, and one attribute alone.
    const std::vector<CellChange> changes =
        update(differ, {0x0741, 0x075A, 0x0743, 0x0744, 0x0745, 0x0746, 0x1F47, 0x0748});
    // Index 1 changes its character from 0x42 to 0x5A. Index 6, at column 2 of row 1 with four
    // columns, keeps character 0x47 while its attribute goes from 0x07 to 0x1F.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].column, 1);
    EXPECT_EQ(changes[0].row, 0);
    EXPECT_EQ(changes[0].cell, 0x075A);
    EXPECT_EQ(changes[1].column, 2);
    EXPECT_EQ(changes[1].row, 1);
    EXPECT_EQ(changes[1].cell, 0x1F47);

    // The changed frame is now the one shown.
    EXPECT_TRUE(update(differ, {0x0741, 0x075A, 0x0743, 0x0744, 0x0745, 0x0746, 0x1F47, 0x0748}).empty());
}

TEST(CellDiffer, ResetForgetsWhatIsShown) {
    CellDiffer differ;
    differ.reset(2, 2);
    update(differ, {1, 2, 3, 4});
    // Resetting to the same size must still forget the frame, so the identical cells all come back
    // as changes.
    differ.reset(2, 2);
    EXPECT_EQ(update(differ, {1, 2, 3, 4}).size(), 4u);
    differ.reset(3, 1);
    EXPECT_EQ(differ.columns(), 3);
    EXPECT_EQ(differ.rows(), 1);
    EXPECT_EQ(update(differ, {1, 2, 3}).size(), 3u);
}

}  // namespace
}  // namespace quil::host
