// Progress digits on the editor screen during a download.
#include "link/link_fixture.h"

#include <cstdio>

namespace quil::test {
namespace {

constexpr uint8_t Column = 30, Row = 12;

// Text cells take two bytes each, 80 to a row. Column 30 of row 12 is cell 12 * 80 + 30 = 990, at
// offset 1980.
uint16_t cellOffset(uint8_t column, uint8_t row) { return uint16_t((row * 80 + column) * 2); }

// Forwards everything to the model and notes each new text of the three
// progress cells, looked at after every write.
class ScreenWatcher final : public sim::ParallelDevice {
public:
    // Keeps references only, so the PC and the wrapped device must outlive the watcher.
    ScreenWatcher(sim::SimPc& pc, sim::ParallelDevice& inner) : pc_(pc), inner_(inner) {}
    void dataWritten(uint8_t value) override {
        inner_.dataWritten(value);
        std::string now = digits();
        // Many bytes are sent while one number is showing, so only a change of text adds an entry.
        if (now != last_) {
            shown.push_back(now);
            last_ = now;
        }
    }
    uint8_t status() override { return inner_.status(); }
    void delayed(uint16_t iterations) override { inner_.delayed(iterations); }
    // From now on, note only texts that differ from the present one.
    void start() { last_ = digits(); }
    std::string digits() const {
        std::string text;
        // The low byte of a cell is its character; the high byte, the attribute, is dropped.
        for (uint8_t i = 0; i < 3; ++i) text += char(pc_.cell(VideoSegmentColour, cellOffset(Column + i, Row)) & 0xFF);
        return text;
    }
    std::vector<std::string> shown;

private:
    sim::SimPc& pc_;
    sim::ParallelDevice& inner_;
    std::string last_;
};

std::string hex3(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%03X", value);
    return text;
}

TEST_F(LinkTest, EditorDownloadCountsEvery256AddressesInThreeColumnsOnEachPass) {
    useSetup(Rom27020, Split1x1);
    loadImage();
    // Configured by hand instead of through attachModel, because the watcher has to be the device
    // on the port, with the model behind it.
    model.configure({Rom27020, Split1x1, false, 12, 1});
    ScreenWatcher watcher(pc, model);
    pc.attachDevice(Lpt1, &watcher);
    program.flags().editorActive = true;
    program.console().openScreen();
    program.console().setCursor(Column, Row);
    const std::vector<uint16_t> before = pc.windowCells(VideoSegmentColour, 0, 80);
    // Must follow openScreen and setCursor, so that what the cells hold before the download is not
    // taken for progress.
    watcher.start();

    ASSERT_TRUE(download());
    EXPECT_EQ(model.verdict(), "");

    std::vector<std::string> expected;
    // A 27020 has 0x40000 addresses, which makes 0x400 steps of 256. Each of the two passes runs
    // from "000" to "3FF", 2048 texts in all, and the drop from "3FF" back to "000" counts as a
    // change too.
    for (unsigned pass = 0; pass < 2; ++pass)
        for (unsigned step = 0; step < 0x400; ++step) expected.push_back(hex3(step));
    ASSERT_FALSE(watcher.shown.empty());
    EXPECT_EQ(watcher.shown, expected);
    EXPECT_EQ(program.console().cursorColumn(), Column);
    EXPECT_EQ(program.console().cursorRow(), Row);
    // Nothing but the three progress cells changed.
    const std::vector<uint16_t> after = pc.windowCells(VideoSegmentColour, 0, 80);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < after.size(); ++i) {
        // Turns the cell index back into row and column; the cells let through are 990 to 992.
        const bool progressCell = i / 80 == Row && i % 80 >= Column && i % 80 < Column + 3;
        if (!progressCell) {
            EXPECT_EQ(before[i], after[i]) << "cell " << i % 80 << "," << i / 80;
        }
    }
}

TEST_F(LinkTest, DownloadOutsideTheEditorPrintsNothing) {
    useSetup(Rom27512, Split1x1);
    attachModel();
    loadImage();
    // Clears whatever the setup and image loading printed, so only output from the download itself
    // can fail the test.
    pc.clearConsole();
    const std::vector<uint16_t> before = pc.windowCells(VideoSegmentColour, 0, 80);
    ASSERT_TRUE(download());
    EXPECT_EQ(pc.consoleOutput(), "");
    EXPECT_EQ(pc.windowCells(VideoSegmentColour, 0, 80), before);
}

}  // namespace
}  // namespace quil::test
