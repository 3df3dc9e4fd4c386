// The Linux machine without a terminal: the command tail, keys, the BIOS
// data, and a simulated device on LPT1.
#include "linux/linux_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linux/terminal.h"
#include "pc/parallel_device.h"

namespace quil::host {
namespace {

// Drives a LinuxMachine the way a DOS program would, through PSP bytes, direct input, BIOS data,
// video memory, ports and exit, on a Terminal that stays closed. The fixture builds a fresh pair
// for each test, so no key, screen content or attached device carries over. The recording device
// keeps data bytes and delays in separate lists, which fix the order within each list but not
// between the two.
class RecordingDevice final : public pc::ParallelDevice {
public:
    std::vector<uint8_t> written;
    std::vector<uint16_t> delays;
    void dataWritten(uint8_t value) override { written.push_back(value); }
    uint8_t status() override { return 0x80; }
    void delayed(uint16_t iterations) override { delays.push_back(iterations); }
};

class LinuxMachineTest : public ::testing::Test {
protected:
    // Declared before the machine, which is constructed from it; members are initialised in order
    // of declaration.
    Terminal terminal;  // never opened: no screen, no keys
    LinuxMachine machine{terminal, std::vector<std::string>{"PROG.HEX", "3"}};
};

TEST_F(LinuxMachineTest, TheCommandTailComesFromTheWords) {
    // The count leaves out the closing carriage return: a space, 8 characters, a space and 1
    // character make 11. The loop below reads 12 bytes to take in the return as well.
    EXPECT_EQ(machine.pspByte(0x80), 11);
    std::string tail;
    for (uint8_t offset = 0x81; offset < 0x81 + 12; ++offset) tail += char(machine.pspByte(offset));
    EXPECT_EQ(tail, " PROG.HEX 3\r");
}

TEST_F(LinuxMachineTest, WithoutATerminalAWaitForAKeyIsAnsweredWithEsc) {
    uint8_t key = 0;
    EXPECT_FALSE(machine.dosDirectInput(key));  // a poll that does not wait finds nothing
    // Idling after an empty poll is what counts as waiting. It yields a single Esc, so the poll
    // after that one is empty again.
    machine.dosIdle();
    ASSERT_TRUE(machine.dosDirectInput(key));
    EXPECT_EQ(key, 0x1B);
    EXPECT_FALSE(machine.dosDirectInput(key));
}

TEST_F(LinuxMachineTest, TheScreenIs80By25InMode3WithoutATerminal) {
    EXPECT_EQ(machine.videoGetMode(), 3);
    EXPECT_EQ(machine.biosDataByte(0x49), 3);
    EXPECT_EQ(machine.biosDataWord(0x4A), 80);
    // This byte holds the number of the last row, 25 - 1.
    EXPECT_EQ(machine.biosDataByte(0x84), 24);
    machine.videoSetCursorShape(0x20, 0);  // the full screen opens: still 80 x 25
    EXPECT_EQ(machine.biosDataWord(0x4A), 80);
    // A cell is one word: character 0x41 in the low byte, attribute 0x78 in the high byte.
    machine.videoStore(VideoSegmentColour, 0, 0x7841);
    EXPECT_EQ(machine.videoLoad(VideoSegmentColour, 0), 0x7841);
    machine.videoSetCursorShape(6, 7);
}

TEST_F(LinuxMachineTest, ASimulatedDeviceOnLpt1GetsThePortTrafficAndTheDelays) {
    RecordingDevice device;
    machine.attachSimulatedPort(0, &device);
    EXPECT_EQ(machine.biosDataWord(0x08), 0x378);
    EXPECT_EQ(machine.biosDataWord(0x0A), 0);
    EXPECT_EQ(machine.biosDataWord(0x0C), 0);
    EXPECT_EQ(machine.biosDataWord(0x0E), 0);
    machine.portOut(0x378, 0xFF);
    machine.countingLoop(51);
    machine.portOut(0x378, 0xFC);
    machine.countingLoop(0);
    // Status is at base + 1 and comes from the device, while the base port reads back the last
    // byte written.
    EXPECT_EQ(machine.portIn(0x379), 0x80);
    EXPECT_EQ(machine.portIn(0x378), 0xFC);
    EXPECT_EQ(device.written, (std::vector<uint8_t>{0xFF, 0xFC}));
    EXPECT_EQ(device.delays, (std::vector<uint16_t>{51, 0}));
}

TEST_F(LinuxMachineTest, TerminateEndsTheProcessWithTheReturnCode) {
    // EXPECT_EXIT runs the call in a child process, so the test itself outlives it.
    EXPECT_EXIT(machine.dosTerminate(3), ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(machine.dosTerminate(0), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quil::host
