// The PC screen on the terminal: the program's window centred.
#include "linux/screen_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace quil::host {
namespace {

struct OriginCase {
    uint16_t columns, rows, left, top;
};

TEST(ScreenLayout, WindowOriginAsTheProgramComputesIt) {
    // clang-format off
    const OriginCase cases[] = {
        {80, 25, 0, 0}, {80, 43, 0, 9}, {80, 50, 0, 12}, {132, 25, 26, 0},
        {100, 30, 10, 2}, {81, 26, 0, 0}, {60, 20, 0, 0},
    };
    // clang-format on
    for (const OriginCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.columns << " x " << test.rows);
        const CellPosition origin = pcWindowOrigin(test.columns, test.rows);
        EXPECT_EQ(origin.column, test.left);
        EXPECT_EQ(origin.row, test.top);
    }
}

// A PC screen whose cells say where they are: column in the low byte, row in the high byte.
std::vector<uint16_t> numberedScreen(uint16_t columns, uint16_t rows) {
    std::vector<uint16_t> video(size_t(columns) * rows);
    for (uint16_t row = 0; row < rows; ++row) {
        for (uint16_t column = 0; column < columns; ++column)
            video[size_t(row) * columns + column] = uint16_t(row << 8 | column);
    }
    return video;
}

struct PlacementCase {
    uint16_t columns, rows;                  // the PC screen (the BIOS size)
    uint16_t terminalColumns, terminalRows;  // the terminal now
};

TEST(ScreenLayout, TheWindowLandsInTheMiddleOfTheTerminal) {
    // clang-format off
    const PlacementCase cases[] = {
        {80, 25, 80, 25}, {100, 30, 100, 30}, {132, 60, 132, 60},  // the BIOS size: cell for cell
        {80, 25, 100, 30}, {80, 25, 81, 26},                     // grown since
        {100, 30, 80, 25}, {132, 43, 90, 27},                    // shrunk since
    };
    // clang-format on
    for (const PlacementCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.columns << " x " << test.rows << " on " << test.terminalColumns << " x "
                                        << test.terminalRows);
        const std::vector<uint16_t> video = numberedScreen(test.columns, test.rows);
        std::vector<uint16_t> frame;
        composeTerminalFrame(video.data(), test.columns, test.rows, test.terminalColumns, test.terminalRows, frame);
        ASSERT_EQ(frame.size(), size_t(test.terminalColumns) * test.terminalRows);
        const CellPosition window = pcWindowOrigin(test.columns, test.rows);
        const CellPosition onTerminal = pcWindowOrigin(test.terminalColumns, test.terminalRows);
        for (uint16_t row = 0; row < PcWindowRows; ++row) {
            for (uint16_t column = 0; column < PcWindowColumns; ++column) {
                const uint16_t expected = uint16_t((window.row + row) << 8 | (window.column + column));
                ASSERT_EQ(frame[size_t(onTerminal.row + row) * test.terminalColumns + onTerminal.column + column],
                          expected)
                    << "window cell " << column << ", " << row;
            }
        }
        if (test.columns == test.terminalColumns && test.rows == test.terminalRows) {
            EXPECT_EQ(frame, video);
        }
    }
}

TEST(ScreenLayout, CellsBeyondThePcScreenAreBlank) {
    const std::vector<uint16_t> video(80 * 25, 0x0741);
    std::vector<uint16_t> frame;
    composeTerminalFrame(video.data(), 80, 25, 84, 27, frame);
    // Two blank columns left and right, one blank row above and below.
    for (uint16_t row = 0; row < 27; ++row) {
        for (uint16_t column = 0; column < 84; ++column) {
            const bool inside = row >= 1 && row < 26 && column >= 2 && column < 82;
            ASSERT_EQ(frame[size_t(row) * 84 + column], inside ? 0x0741 : 0) << column << ", " << row;
        }
    }
}

}  // namespace
}  // namespace quil::host

namespace quil::host {
namespace {

TEST(ScreenLayout, TheLastWindowRowMayBeLeftOutOnlyWhenItIsFrame) {
    struct Case {
        uint16_t character;
        bool frame;
    } cases[] = {{0xDC, true}, {0xC4, true}, {0xD9, true}, {0x20, true}, {0x00, true}, {'Q', false}, {0x1A, false}};
    for (const Case& c : cases) {
        std::vector<uint16_t> video(100 * 30, 0x07DB);
        // The window on 100 x 30 starts at row 2: its last row is row 26.
        video[26 * 100 + 50] = uint16_t(0x0700 | c.character);
        EXPECT_EQ(lastWindowRowIsFrame(video.data(), 100, 30), c.frame) << std::hex << c.character;
        video[26 * 100 + 50] = 0x07DB;
        video[27 * 100 + 50] = uint16_t(0x0700 | c.character);  // below the window: no matter
        EXPECT_TRUE(lastWindowRowIsFrame(video.data(), 100, 30));
    }
}

TEST(ScreenLayout, OneRowShortTheWindowStartsAtTheTop) {
    std::vector<uint16_t> video(80 * 25);
    for (size_t i = 0; i < video.size(); ++i) video[i] = uint16_t(i / 80);  // each cell holds its row
    std::vector<uint16_t> frame;
    composeTerminalFrame(video.data(), 80, 25, 80, 24, frame, true);
    ASSERT_EQ(frame.size(), 80u * 24);
    EXPECT_EQ(frame[0], 0);
    EXPECT_EQ(frame[23 * 80 + 79], 23);
    composeTerminalFrame(video.data(), 80, 25, 80, 24, frame);
    EXPECT_EQ(frame[0], 1) << "centred, the first row is the one left out";
}

}  // namespace
}  // namespace quil::host
