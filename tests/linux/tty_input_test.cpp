// Terminal input: bytes as they come, one byte of push-back, waiting.
#include "linux/tty_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

namespace quil::host {
namespace {

// Drives a TtyInput through a pipe instead of a terminal. The fixture attaches the read end,
// type() puts bytes into the write end, and the tests take them out through wait, nextByte and
// decodeKey. The last test leaves out the attach step and expects that no byte arrives.
class TtyInputTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe(ends_), 0);
        input.attach(ends_[0]);
    }
    void TearDown() override {
        close(ends_[0]);
        close(ends_[1]);
    }
    void type(const char* bytes) { ASSERT_EQ(write(ends_[1], bytes, strlen(bytes)), ssize_t(strlen(bytes))); }

    TtyInput input;
    int ends_[2] = {-1, -1};
};

TEST_F(TtyInputTest, NothingTypedIsNothingRead) {
    uint8_t byte = 0;
    EXPECT_FALSE(input.nextByte(byte, 0));
    EXPECT_FALSE(input.nextByte(byte, 1));
    EXPECT_FALSE(input.wait(0));
}

TEST_F(TtyInputTest, BytesComeInOrderAndOnePushedBackComesFirst) {
    type("ab");
    EXPECT_TRUE(input.wait(0));
    uint8_t byte = 0;
    ASSERT_TRUE(input.nextByte(byte, 0));
    EXPECT_EQ(byte, 'a');
    input.pushBack('a');
    EXPECT_TRUE(input.wait(0));
    ASSERT_TRUE(input.nextByte(byte, 0));
    EXPECT_EQ(byte, 'a');
    ASSERT_TRUE(input.nextByte(byte, 0));
    EXPECT_EQ(byte, 'b');
    // Three reads have used up two typed bytes and one pushed back, so the latter was delivered
    // just once.
    EXPECT_FALSE(input.nextByte(byte, 0));
}

TEST_F(TtyInputTest, DecodesKeysFromTheDescriptor) {
    type("\x1b[1;5Dx");
    PcKey key{};
    ASSERT_EQ(decodeKey(input, key), KeyDecodeResult::Key);
    EXPECT_EQ(key.ascii, 0);
    // ESC[1;5D is xterm's Ctrl+Left. A key without a character has ascii 0 and is told by its scan
    // code, and decoding must leave the x behind it unread.
    EXPECT_EQ(key.scan, 0x73);
    ASSERT_EQ(decodeKey(input, key), KeyDecodeResult::Key);
    EXPECT_EQ(key.ascii, 'x');
    EXPECT_EQ(decodeKey(input, key), KeyDecodeResult::Empty);
}

TEST(TtyInputDetached, WithoutADescriptorNothingComes) {
    TtyInput input;
    uint8_t byte = 0;
    EXPECT_FALSE(input.nextByte(byte, 0));
    EXPECT_FALSE(input.wait(1));
}

}  // namespace
}  // namespace quil::host
