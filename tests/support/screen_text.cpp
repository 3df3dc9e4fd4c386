/*
 * Turns an 80 x 25 window of video cells into text and compares text with golden files. The text
 * and attribute readers take the low and the high byte of the same cells, so their lines
 * correspond row for row. The comparison is byte for byte; only when it fails are the texts split
 * into lines, to show where they part.
 */
#include "support/screen_text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "pc/code_page_437.h"

namespace quil::test {

namespace {

constexpr int WindowColumns = 80;
constexpr int WindowRows = 25;

std::filesystem::path goldenFile(const std::string& goldenPath) {
    std::filesystem::path path(goldenPath);
    return path.is_absolute() ? path : std::filesystem::path(QUIL_SOURCE_DIR) / path;
}

bool updatingGolden() {
    const char* value = std::getenv("QUIL_UPDATE_GOLDEN");
    return value && std::string(value) == "1";
}

// The first line on which the two texts differ, numbered from 1, both sides shown.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream left(expected), right(actual);
    std::string a, b;
    for (int line = 1;; ++line) {
        bool moreLeft = bool(std::getline(left, a));
        bool moreRight = bool(std::getline(right, b));
        // Reached for "a\n" against "a": getline drops the line end, so both texts yield the same
        // lines and end together.
        if (!moreLeft && !moreRight) return "the texts differ only in their line ends";
        // The flags are tested besides the strings because a text that has ended may leave its
        // string empty or still holding the previous line.
        if (!moreLeft || !moreRight || a != b) {
            std::ostringstream out;
            out << "first difference at line " << line << ":\n  golden: " << (moreLeft ? "\"" + a + "\"" : "(end)")
                << "\n  actual: " << (moreRight ? "\"" + b + "\"" : "(end)");
            return out.str();
        }
    }
}

}  // namespace

std::string screenText(const sim::SimPc& pc, uint16_t segment, uint16_t offset, uint16_t columns) {
    std::vector<uint16_t> cells = pc.windowCells(segment, offset, columns);
    std::string text;
    for (int row = 0; row < WindowRows; ++row) {
        for (int column = 0; column < WindowColumns; ++column)
            pc::appendCp437Glyph(text, uint8_t(cells[row * WindowColumns + column]));
        text += '\n';
    }
    return text;
}

std::string attributeMap(const sim::SimPc& pc, uint16_t segment, uint16_t offset, uint16_t columns) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::vector<uint16_t> cells = pc.windowCells(segment, offset, columns);
    std::string map;
    for (int row = 0; row < WindowRows; ++row) {
        for (int column = 0; column < WindowColumns; ++column) {
            // The attribute is the high byte: cell 0x1F41 gives 0x1F, written as "1F", high digit
            // first.
            uint8_t attribute = uint8_t(cells[row * WindowColumns + column] >> 8);
            map += Digits[attribute >> 4];
            map += Digits[attribute & 0xF];
        }
        map += '\n';
    }
    return map;
}

void expectGolden(const std::string& actual, const std::string& goldenPath) {
    std::filesystem::path path = goldenFile(goldenPath);
    if (updatingGolden()) {
        std::filesystem::create_directories(path.parent_path());
        // Binary here and in the read below keeps "\n" untranslated on every platform, which the
        // exact comparison relies on.
        std::ofstream out(path, std::ios::binary);
        out << actual;
        ASSERT_TRUE(out.good()) << "could not write golden file " << path;
        std::cout << "[ golden   ] wrote " << path.string() << "\n";
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "golden file " << path << " is missing; run with QUIL_UPDATE_GOLDEN=1 to write it";
        return;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (expected != actual)
        ADD_FAILURE() << "differs from golden file " << path << "\n"
                      << firstDifference(expected, actual) << "\n(run with QUIL_UPDATE_GOLDEN=1 to rewrite it)";
}

}  // namespace quil::test
