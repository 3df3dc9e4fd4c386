// A ppdev port that cannot be used: reported once, with the group that
// grants access when permissions are the reason, then a constant status.
#include "linux/ppdev_port.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scratch_directory.h"

namespace quil::host {
namespace {

class PpdevPortTest : public ::testing::Test {
protected:
    test::ScratchDirectory scratch;
    std::vector<std::string> reports;
    PpdevPort::Report report = [this](const std::string& line) { reports.push_back(line); };
};

TEST_F(PpdevPortTest, ANodeWithoutPermissionNamesItsGroup) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root, which ignores file permissions";
    scratch.putFile("parport0", "");
    chmod((scratch / "parport0").c_str(), 0);
    PpdevPort port(scratch / "parport0", "LPT1", report);
    EXPECT_EQ(port.readStatus(), PpdevPort::UnusableStatus);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("cannot open"), std::string::npos) << reports[0];
    if (getegid() != 0) {
        EXPECT_NE(reports[0].find("group"), std::string::npos) << reports[0];
    }
}

TEST_F(PpdevPortTest, ADeviceThatIsNoPortIsGivenUpAfterOneReport) {
    scratch.putFile("parport2", "");
    PpdevPort port(scratch / "parport2", "LPT3", report);
    port.writeData(0xFE);
    port.writeData(0xFC);
    EXPECT_EQ(port.readStatus(), PpdevPort::UnusableStatus);
    EXPECT_EQ(port.readStatus(), PpdevPort::UnusableStatus);
    EXPECT_TRUE(port.unusable());
    EXPECT_EQ(port.lastData(), 0xFC);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("quil: cannot claim " + (scratch / "parport2") + " (LPT3): ", 0), 0u) << reports[0];
    port.release();  // nothing held: harmless, and again
    port.release();
}

TEST_F(PpdevPortTest, AMissingNodeIsReportedWhenFirstUsed) {
    PpdevPort port(scratch / "parport9", "LPT4", report);
    EXPECT_TRUE(reports.empty());
    port.writeData(0x12);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("No such file or directory"), std::string::npos) << reports[0];
}

}  // namespace
}  // namespace quil::host
