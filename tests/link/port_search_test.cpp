// Finding the emulator on the parallel ports of the BIOS table.
#include "link/link_fixture.h"

#include <algorithm>

namespace quil::test {
namespace {

// Each test starts from a 2764, 1x1 setup with a pattern image already open, then fills the port
// table, attaches the model and picks the port setting before calling download(). The ports
// touched and the model's checker show afterwards what the link did. Tests that loop over cases
// build a fresh LinkRig for each one, so touched ports and attached devices do not carry over.
class PortSearchTest : public LinkTest {
protected:
    void SetUp() override {
        useSetup(Rom2764, Split1x1);
        loadImage();
    }
    // Replaces all four table entries at once. A base of 0 stands for an entry with no port.
    void setTable(uint16_t lpt1, uint16_t lpt2, uint16_t lpt3, uint16_t lpt4) {
        const uint16_t bases[] = {lpt1, lpt2, lpt3, lpt4};
        for (unsigned i = 0; i < 4; ++i) pc.setLptBase(i, bases[i]);
    }
    // Changes the live setup in place, so the image loaded by SetUp stays open.
    void usePortSetting(uint8_t setting) { program.setups().liveSetup.portSetting = setting; }
    // Ports the link touched, the timer's aside.
    std::vector<uint16_t> linkPorts() const {
        std::vector<uint16_t> ports = pc.portsTouched();
        // 0x40 and 0x43 are the PC timer's counter 0 and mode ports. Left in, they would upset the
        // exact list comparisons in the tests.
        ports.erase(std::remove_if(ports.begin(), ports.end(), [](uint16_t p) { return p == 0x40 || p == 0x43; }),
                    ports.end());
        return ports;
    }
};

TEST_F(PortSearchTest, ChosenPortWithoutAnEntryFailsWithoutTouchingAnyPort) {
    setTable(Lpt1, 0, Lpt3, Lpt4);
    // The model answers on LPT1 while the setting asks for the empty LPT2, so a link that fell
    // back to another port would succeed here and fail the test.
    attachModel(Lpt1);
    usePortSetting(PortLpt2);
    EXPECT_FALSE(download());
    EXPECT_EQ(linkPorts(), std::vector<uint16_t>{});
    EXPECT_EQ(model.checker().downloadsStarted(), 0u);
}

TEST_F(PortSearchTest, ChosenPortIsTheOnlyOneTried) {
    const uint16_t bases[] = {Lpt1, Lpt2, Lpt3};
    for (uint8_t setting : {PortLpt1, PortLpt2, PortLpt3}) {
        for (unsigned at = 0; at < 3; ++at) {
            SCOPED_TRACE("setting " + std::to_string(setting) + ", emulator on LPT" + std::to_string(at + 1));
            LinkRig rig;
            for (unsigned i = 0; i < 3; ++i) rig.pc.setLptBase(i, bases[i]);
            rig.useSetup(Rom2764, Split1x1, DelaysOff, setting);
            rig.attachModel(bases[at]);
            rig.loadImage();
            const bool found = rig.download();
            // Relies on PortLpt1 to PortLpt3 having the values 1 to 3. With setting 2, only at = 1
            // (the emulator on LPT2) is found, so three of the nine combinations succeed.
            EXPECT_EQ(found, at + 1 == setting);
            std::vector<uint16_t> touched = rig.pc.portsTouched();
            for (unsigned i = 0; i < 3; ++i) {
                const bool wasTouched = std::count(touched.begin(), touched.end(), bases[i]) != 0;
                // The chosen port is touched even when the emulator is elsewhere; the other two
                // must stay untouched in both outcomes.
                EXPECT_EQ(wasTouched, i + 1 == setting) << "LPT" << i + 1;
            }
            if (found) {
                EXPECT_EQ(rig.program.link().emulatorPort(), bases[at]);
                EXPECT_EQ(rig.model.verdict(), "");
            }
        }
    }
}

TEST_F(PortSearchTest, AutoSkipsAnEmptyEntryWithoutTouchingItsPorts) {
    setTable(0, Lpt2, 0, 0);
    attachModel(Lpt2);
    usePortSetting(PortAuto);
    ASSERT_TRUE(download());
    EXPECT_EQ(program.link().emulatorPort(), Lpt2);
    // 0x278 is the data register and 0x279 the status register. An exact match also shows that the
    // control register at 0x27A is not used.
    EXPECT_EQ(linkPorts(), (std::vector<uint16_t>{Lpt2, Lpt2 + 1}));
    EXPECT_EQ(model.verdict(), "");
}

TEST_F(PortSearchTest, AutoAndOffTryEveryEntryUpToTheFourth) {
    for (uint8_t setting : {PortAuto, PortOff}) {
        SCOPED_TRACE("setting " + std::to_string(setting));
        LinkRig rig;
        sim::StuckBusyDevice low(false), high(true);
        // The emulator sits behind a port stuck low, an empty entry and a port stuck high, so it
        // is found only if the search goes on past all three.
        for (unsigned i = 0; i < 4; ++i) rig.pc.setLptBase(i, std::vector<uint16_t>{Lpt1, 0, Lpt3, Lpt4}[i]);
        rig.pc.attachDevice(Lpt1, &low);
        rig.pc.attachDevice(Lpt3, &high);
        rig.useSetup(Rom2764, Split1x1, DelaysOff, setting);
        rig.attachModel(Lpt4);
        rig.loadImage();
        ASSERT_TRUE(rig.download());
        EXPECT_EQ(rig.program.link().emulatorPort(), Lpt4);
        EXPECT_EQ(rig.model.verdict(), "");
        // Each failed port got the whole handshake and nothing more.
        for (const sim::StuckBusyDevice* device : {&low, &high}) {
            // Exact counts catch a handshake that gives up at the first wrong bit as well as one
            // that starts sending data after failing.
            EXPECT_EQ(device->writes(), 32u);
            EXPECT_EQ(device->reads(), 8u);
        }
    }
}

TEST_F(PortSearchTest, StuckBusyLineFailsAtEitherLevel) {
    for (bool level : {false, true}) {
        SCOPED_TRACE(level ? "BUSY high" : "BUSY low");
        LinkRig rig;
        sim::StuckBusyDevice stuck(level);
        rig.pc.attachDevice(Lpt1, &stuck);
        rig.useSetup(Rom2764, Split1x1);
        rig.loadImage();
        rig.pc.recordPortWrites(true);
        // download() also expects that the program did not exit, so false here means the link
        // reported the failure to its caller.
        EXPECT_FALSE(rig.download());
        EXPECT_EQ(stuck.writes(), 32u);
        EXPECT_EQ(stuck.reads(), 8u);
        // The last port tried is left at 0xFC, the handshake's last value.
        ASSERT_FALSE(rig.pc.portWrites().empty());
        EXPECT_EQ(rig.pc.portWrites().back(), (std::pair<uint16_t, uint8_t>{Lpt1, 0xFC}));
    }
}

TEST_F(PortSearchTest, NoPortsAtAllFails) {
    setTable(0, 0, 0, 0);
    usePortSetting(PortAuto);
    EXPECT_FALSE(download());
    EXPECT_EQ(linkPorts(), std::vector<uint16_t>{});
}

// Both bit values, so a stuck line fails; not its own bit reversal, so a
// handshake that sends or receives in the wrong order fails too.
TEST(DetectPatternTest, HoldsBothBitValuesAndDiffersFromItsReversal) {
    EXPECT_NE(DetectPattern, 0x00);
    EXPECT_NE(DetectPattern, 0xFF);
    uint8_t reversed = 0;
    // Bit 0 moves to bit 7, bit 1 to bit 6 and so on: 0x01 would become 0x80, while a symmetric
    // value such as 0x18 would stay the same and be useless for detecting a wrong order.
    for (int bit = 0; bit < 8; ++bit) reversed = uint8_t(reversed | (((DetectPattern >> bit) & 1) << (7 - bit)));
    EXPECT_NE(reversed, DetectPattern);
}

}  // namespace
}  // namespace quil::test
