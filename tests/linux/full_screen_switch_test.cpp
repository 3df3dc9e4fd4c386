// The full-screen switch of the Linux machine: the program hides the
// cursor when it opens its full screen and shows it again when it leaves;
// the machine opens and closes the full screen with it, what the program
// printed before is out first, and lines for standard error that come
// while the screen is open wait for its close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linux/console_output.h"
#include "linux/full_screen.h"
#include "linux/linux_machine.h"
#include "linux/terminal.h"
#include "pc/bios_data.h"
#include "pc/pc_video.h"

namespace quil::host {
namespace {

class FullScreenSwitch : public ::testing::Test {
protected:
    Terminal terminal;  // never opened: no screen, no keys
    LinuxMachine machine{terminal, std::vector<std::string>{}};
};

TEST_F(FullScreenSwitch, OpensWithTheHiddenCursorAndClosesWithTheShownOne) {
    struct Step {
        uint8_t start, end;
        bool open;
    } steps[] = {
        {0x20, 0x00, true},   // the program's hidden cursor
        {0x20, 0x00, true},   // hidden again: stays open
        {0x06, 0x07, false},  // the colour cursor back
        {0x26, 0x07, true},   // bit 5 of the start line hides any shape
        {0x0C, 0x0D, false},  // the mono cursor back
    };
    EXPECT_FALSE(machine.fullScreenOpen());
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.start) + "/" + std::to_string(step.end));
        machine.videoSetCursorShape(step.start, step.end);
        EXPECT_EQ(machine.fullScreenOpen(), step.open);
    }
}

TEST_F(FullScreenSwitch, AModeSetShowsTheCursorAndSoClosesTheScreen) {
    machine.videoSetCursorShape(0x20, 0x00);
    ASSERT_TRUE(machine.fullScreenOpen());
    machine.videoSetMode(3);
    EXPECT_FALSE(machine.fullScreenOpen());
}

TEST_F(FullScreenSwitch, WhatWasPrintedBeforeIsOutWhenTheScreenOpens) {
    testing::internal::CaptureStdout();
    for (char c : std::string("Loading\r\n")) machine.dosCharOut(uint8_t(c));
    machine.videoSetCursorShape(0x20, 0x00);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading\r\n");
    machine.videoSetCursorShape(0x06, 0x07);
}

TEST(FullScreenReports, LinesWaitWhileTheScreenIsOpenAndFollowItsClose) {
    Terminal terminal;
    pc::PcVideo video;
    pc::BiosData bios;
    ConsoleOutput console;
    FullScreen screen(terminal, video, bios, console);
    testing::internal::CaptureStderr();
    screen.report("quil: before");
    screen.cursorShapeChanged(true);
    screen.report("quil: while open");
    std::string whileOpen = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    screen.cursorShapeChanged(false);
    std::string afterClose = testing::internal::GetCapturedStderr();
    EXPECT_EQ(whileOpen, "quil: before\n");
    EXPECT_EQ(afterClose, "quil: while open\n");
}

TEST(FullScreenReports, TheEndOfTheRunClosesTheScreenAndGivesTheWaitingLines) {
    Terminal terminal;
    pc::PcVideo video;
    pc::BiosData bios;
    ConsoleOutput console;
    FullScreen screen(terminal, video, bios, console);
    screen.cursorShapeChanged(true);
    screen.report("quil: cannot claim /dev/parport0 (LPT1): Device or resource busy");
    testing::internal::CaptureStderr();
    screen.finish();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quil: cannot claim /dev/parport0 (LPT1): Device or resource busy\n");
    EXPECT_FALSE(screen.isOpen());
}

}  // namespace
}  // namespace quil::host
