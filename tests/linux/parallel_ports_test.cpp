// The LPT table and the routing of port accesses: real ports found by
// their device nodes, a node that cannot be used, and a simulated device.
#include "linux/parallel_ports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scratch_directory.h"
#include "pc/parallel_device.h"

namespace quil::host {
namespace {

// Checks which addresses ParallelPorts hands out and where bus accesses to them end up. Each test
// builds a ParallelPorts from a bus and a path prefix in a scratch directory, where empty files
// named parport plus an index play the device nodes and are created before the table. Accesses
// then go through the bus rather than the table, and their effect shows in the bytes read back, in
// the reports the fixture collects, or in the bytes and delays this recording device keeps.
class RecordingDevice final : public pc::ParallelDevice {
public:
    std::vector<uint8_t> written;
    std::vector<uint16_t> delays;
    uint8_t statusValue = 0x5A;
    void dataWritten(uint8_t value) override { written.push_back(value); }
    uint8_t status() override { return statusValue; }
    void delayed(uint16_t iterations) override { delays.push_back(iterations); }
};

class ParallelPortsTest : public ::testing::Test {
protected:
    test::ScratchDirectory scratch;
    std::vector<std::string> reports;
    // Captures the fixture, so nothing holding this callback may outlive the test; each
    // ParallelPorts here is a local of a test body.
    PpdevPort::Report report = [this](const std::string& line) { reports.push_back(line); };

    std::string prefix() const { return scratch / "parport"; }
};

TEST_F(ParallelPortsTest, EachPortWithADeviceNodeGetsItsBaseAddress) {
    scratch.putFile("parport1", "");
    scratch.putFile("parport3", "");
    pc::ParallelBus bus;
    ParallelPorts ports(bus, report, prefix());
    EXPECT_EQ(ports.base(0), 0);
    EXPECT_EQ(ports.base(1), 0x278);
    EXPECT_EQ(ports.base(2), 0);
    EXPECT_EQ(ports.base(3), 0x2BC);
    EXPECT_TRUE(reports.empty());  // nothing is opened before the port is used
}

TEST_F(ParallelPortsTest, ANodeThatIsNoPortIsReportedOnceAndFailsTheHandshake) {
    scratch.putFile("parport0", "");  // a plain file: the claim fails
    pc::ParallelBus bus;
    ParallelPorts ports(bus, report, prefix());
    ASSERT_EQ(ports.base(0), 0x378);
    // Two writes, eight status reads and one data read follow, yet the report count below must
    // still be 1.
    bus.write(0x378, 0xFE);
    bus.write(0x378, 0xFC);
    std::vector<uint8_t> statuses;
    for (int i = 0; i < 8; ++i) statuses.push_back(bus.read(0x379));
    // The parentheses matter: they make eight copies of the status, while braces would list two
    // elements, 8 and the status.
    EXPECT_EQ(statuses, std::vector<uint8_t>(8, PpdevPort::UnusableStatus));
    EXPECT_EQ(bus.read(0x378), 0xFC);  // the data register reads back the last byte
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("parport0 (LPT1)"), std::string::npos) << reports[0];
}

TEST_F(ParallelPortsTest, AMissingNodeOrAnOtherAddressIsAnOpenBus) {
    pc::ParallelBus bus;
    ParallelPorts ports(bus, report, prefix());
    for (unsigned index = 0; index < ParallelPorts::PortCount; ++index) EXPECT_EQ(ports.base(index), 0);
    EXPECT_EQ(bus.read(0x379), ParallelPorts::OpenBus);
    EXPECT_EQ(bus.read(0x123), ParallelPorts::OpenBus);
    bus.write(0x378, 0);  // goes nowhere
    EXPECT_TRUE(reports.empty());
}

TEST_F(ParallelPortsTest, ASimulatedDeviceTakesItsLptAndNoRealPortIsUsed) {
    scratch.putFile("parport0", "");
    scratch.putFile("parport1", "");
    pc::ParallelBus bus;
    ParallelPorts ports(bus, report, prefix());
    RecordingDevice device;
    // Index 1 has a node and would otherwise answer at 0x278; attaching a device to index 0 clears
    // it from the table.
    ports.attachSimulated(0, &device);
    EXPECT_EQ(ports.base(0), 0x378);
    for (unsigned index = 1; index < ParallelPorts::PortCount; ++index) EXPECT_EQ(ports.base(index), 0);
    bus.write(0x378, 0xFE);
    bus.write(0x378, 0xFC);
    // Must not reach the device either: the list checked next holds just the two bytes sent to
    // 0x378.
    bus.write(0x278, 0x00);  // no longer a port
    EXPECT_EQ(device.written, (std::vector<uint8_t>{0xFE, 0xFC}));
    EXPECT_EQ(bus.read(0x379), 0x5A);
    bus.delayed(51);
    // With braces this is one element of value 51, not 51 zeros.
    EXPECT_EQ(device.delays, std::vector<uint16_t>{51});
    EXPECT_TRUE(reports.empty());
}

TEST_F(ParallelPortsTest, ASimulatedDeviceCanSitOnAnotherLpt) {
    pc::ParallelBus bus;
    ParallelPorts ports(bus, report, prefix());
    RecordingDevice device;
    ports.attachSimulated(2, &device);
    EXPECT_EQ(ports.base(0), 0);
    EXPECT_EQ(ports.base(2), 0x3BC);
    bus.write(0x3BC, 0x12);
    EXPECT_EQ(device.written, std::vector<uint8_t>{0x12});
}

}  // namespace
}  // namespace quil::host
