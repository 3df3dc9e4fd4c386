// Hexadecimal output and image addresses in the input file's numbering.
#include "console_fixture.h"

#include <functional>

namespace quil::test {
namespace {

// Prints numbers in line mode and compares the text DOS receives, then opens the screen to check
// which attribute the digits get. The last test prints image addresses, whose shown value depends
// on the file type and offset in the live setup. One console serves all cases of a table, so its
// captured output is cleared before each of them.
struct HexCase {
    const char* name;
    // A std::function lets one table hold printers that take different argument types.
    std::function<void(Console&)> print;
    const char* expected;
};

TEST_F(ConsoleTest, HexPrintersWriteUpperCaseDigitsMostSignificantFirst) {
    // Width is fixed by the printer and not by the value: 0F keeps its zero as a byte, 0102 prints
    // four digits, and zero as 24 bits prints six.
    const HexCase cases[] = {
        {"digit 10", [](Console& c) { c.printHexDigit(10); }, "A"},
        {"digit 0", [](Console& c) { c.printHexDigit(0); }, "0"},
        {"digit 9", [](Console& c) { c.printHexDigit(9); }, "9"},
        {"digit 15", [](Console& c) { c.printHexDigit(15); }, "F"},
        {"byte 0F", [](Console& c) { c.printHexByte(0x0F); }, "0F"},
        {"byte A5", [](Console& c) { c.printHexByte(0xA5); }, "A5"},
        {"word BEEF", [](Console& c) { c.printHexWord(0xBEEF); }, "BEEF"},
        {"word 0102", [](Console& c) { c.printHexWord(0x0102); }, "0102"},
        {"24 bits 123456", [](Console& c) { c.printHex24(0x123456); }, "123456"},
        {"24 bits 0", [](Console& c) { c.printHex24(0); }, "000000"},
        {"24 bits FFFFFF", [](Console& c) { c.printHex24(0xFFFFFF); }, "FFFFFF"},
        {"value 9ABCDE", [](Console& c) { c.printValue(0x9ABCDE); }, "9ABCDE"},
    };
    for (const HexCase& c : cases) {
        SCOPED_TRACE(c.name);
        pc.clearConsole();
        c.print(console);
        EXPECT_EQ(pc.consoleOutput(), c.expected);
    }
}

TEST_F(ConsoleTest, HexDigitsUseTheColourInForce) {
    console.openScreen();
    console.setColour(0x1F);
    console.printHexByte(0x3C);
    // The high half of 3C comes first: 3 is character 33 and C is character 43, each below
    // attribute 1F.
    EXPECT_EQ(windowCell(0, 0), 0x1F33);
    EXPECT_EQ(windowCell(1, 0), 0x1F43);
    EXPECT_EQ(console.currentColour(), 0x1F);
}

TEST_F(ConsoleTest, PrintValueSelectsColourNormal) {
    console.openScreen();
    // A colour other than the normal one, so that the change made by printValue shows. It is not
    // put back afterwards.
    console.setColour(0x4F);
    console.setCursor(10, 3);
    console.printValue(0x00ABCD);
    EXPECT_EQ(windowChars(10, 3, 6), "00ABCD");
    EXPECT_EQ(windowAttributes(10, 3, 6), std::string(6, '\x78'));
    EXPECT_EQ(console.currentColour(), 0x78);
}

struct FileAddressCase {
    uint8_t fileType;
    uint32_t offset;
    ImageAddress address;
    const char* expected;
};

// The sum is cut to 24 bits, so a large offset works as a subtraction: FF8000 + 009000 = 1001000,
// printed as 001000. In the same way FFFFFF + 1 prints as 000000. The other two file types print
// the address as it is.
TEST_F(ConsoleTest, FileAddressAddsTheOffsetForIntelAndMotorolaOnly) {
    // clang-format off
    const FileAddressCase cases[] = {
        {FileHex, 0xFF8000, 0x9000, "009000"},
        {FileBinary, 0xFF8000, 0x9000, "009000"},
        {FileIntel, 0xFF8000, 0x9000, "001000"},
        {FileMotorola, 0xFF8000, 0x9000, "001000"},
        {FileIntel, 0x000000, 0x07FFFF, "07FFFF"},
        {FileMotorola, 0x010000, 0x00FFFF, "01FFFF"},
        {FileIntel, 0xFFFFFF, 0x000001, "000000"},
    };
    // clang-format on
    for (const FileAddressCase& c : cases) {
        // The cast makes the type print as a number, since a uint8_t would be streamed as a
        // character.
        SCOPED_TRACE(testing::Message() << "type " << int(c.fileType) << " offset " << std::hex << c.offset
                                        << " address " << c.address);
        // The console reads the live setup when it prints, so changes made after its construction
        // count.
        setups.liveSetup.fileType = c.fileType;
        setups.liveSetup.setOffset(c.offset);
        pc.clearConsole();
        // A separate variable, so that the check after the call can show that printing leaves the
        // caller's address alone.
        ImageAddress address = c.address;
        console.printFileAddress(address);
        EXPECT_EQ(pc.consoleOutput(), c.expected);
        EXPECT_EQ(address, c.address);
    }
}

}  // namespace
}  // namespace quil::test
