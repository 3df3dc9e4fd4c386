// The simulated PC's I/O ports: devices on parallel ports, the record of
// writes, the ports touched, and delays handed to devices.
#include <gtest/gtest.h>

#include <vector>

#include "sim/sim_pc.h"

namespace quil::sim {
namespace {

// Drives a SimPc through its port calls and compares what it reports, and what a RecordingDevice
// was told, with exact values. The device logs data bytes and delays in arrival order and answers
// status reads from statusValue, so a test can change the answer between two reads. It is attached
// by pointer and stays a local of the test.
class RecordingDevice : public ParallelDevice {
public:
    std::vector<uint8_t> written;
    std::vector<uint16_t> delays;
    uint8_t statusValue = 0x7F;
    unsigned statusReads = 0;
    void dataWritten(uint8_t value) override { written.push_back(value); }
    uint8_t status() override {
        ++statusReads;
        return statusValue;
    }
    void delayed(uint16_t iterations) override { delays.push_back(iterations); }
};

TEST(SimPorts, AttachedDeviceSeesDataAndAnswersStatus) {
    SimPc pc;
    RecordingDevice device;
    pc.attachDevice(0x378, &device);
    pc.portOut(0x378, 0xFE);
    pc.portOut(0x378, 0xFC);
    pc.portOut(0x37A, 0x0C);  // control register: not the device's data
    EXPECT_EQ(device.written, (std::vector<uint8_t>{0xFE, 0xFC}));
    EXPECT_EQ(pc.portIn(0x379), 0x7F);
    device.statusValue = 0x80;
    EXPECT_EQ(pc.portIn(0x379), 0x80);
    // Just the two reads at base + 1 (0x379) had reached status() by now.
    EXPECT_EQ(device.statusReads, 2u);
    EXPECT_EQ(pc.portIn(0x378), 0xFC);  // the data latch reads back
    EXPECT_EQ(pc.portIn(0x278), 0xFF);  // nothing there
    EXPECT_EQ(pc.portIn(0x279), 0xFF);
    // Attaching null detaches: the next write leaves written at two bytes, and the status port
    // reads 0xFF again.
    pc.attachDevice(0x378, nullptr);
    pc.portOut(0x378, 0x00);
    EXPECT_EQ(device.written.size(), 2u);
    EXPECT_EQ(pc.portIn(0x379), 0xFF);
}

TEST(SimPorts, WritesAreRecordedOnlyWhenAsked) {
    SimPc pc;
    pc.portOut(0x378, 1);
    EXPECT_TRUE(pc.portWrites().empty());
    pc.recordPortWrites(true);
    pc.portOut(0x378, 2);
    pc.portOut(0x43, 0x36);
    pc.portIn(0x379);
    // Turning recording off keeps what was collected. The writes of 1 and 3 fall outside the two
    // switches, and the read of 0x379 leaves no entry.
    pc.recordPortWrites(false);
    pc.portOut(0x378, 3);
    using Write = std::pair<uint16_t, uint8_t>;
    EXPECT_EQ(pc.portWrites(), (std::vector<Write>{{0x378, 2}, {0x43, 0x36}}));
}

TEST(SimPorts, EveryPortReadOrWrittenIsListedOnce) {
    SimPc pc;
    pc.portOut(0x378, 1);
    pc.portOut(0x378, 2);
    pc.portIn(0x3BD);
    pc.portIn(0x40);
    pc.portOut(0xFFFF, 0);
    // Ascending by port, not by first use: 0x40 was touched after 0x3BD yet comes first.
    EXPECT_EQ(pc.portsTouched(), (std::vector<uint16_t>{0x40, 0x378, 0x3BD, 0xFFFF}));
}

TEST(SimPorts, EveryDelayReachesEveryDevice) {
    SimPc pc;
    RecordingDevice first, second;
    pc.attachDevice(0x378, &first);
    pc.attachDevice(0x278, &second);
    pc.countingLoop(5);
    // A count of 0 runs 65536 iterations, like a 16-bit counter that is decremented before it is
    // tested. Devices still receive the plain 0.
    pc.countingLoop(0);
    EXPECT_EQ(first.delays, (std::vector<uint16_t>{5, 0}));
    EXPECT_EQ(second.delays, first.delays);
    EXPECT_EQ(pc.countingLoops(), 2u);
    EXPECT_EQ(pc.loopIterations(), 5u + 65536u);
}

}  // namespace
}  // namespace quil::sim
