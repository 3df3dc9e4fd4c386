/*
 * Checks an MZ header against the file's size, then copies out the load module, the fix-ups and
 * the start registers. The size checks come first because the later reads and copies rely on them.
 */
#include "mz_executable.h"

namespace quil::dos_cpu {

namespace {

uint16_t word(const std::vector<uint8_t>& file, size_t at) { return uint16_t(file[at] | (file[at + 1] << 8)); }

constexpr size_t HeaderFields = 0x1C;

}  // namespace

bool parseMz(const std::vector<uint8_t>& file, MzExecutable& executable, std::string& error) {
    if (file.size() < HeaderFields || word(file, 0) != 0x5A4D) {
        error = "not an MZ executable";
        return false;
    }
    const uint16_t lastPageBytes = word(file, 2), pages = word(file, 4), fixupCount = word(file, 6);
    const size_t headerBytes = size_t(word(file, 8)) * 16;
    const uint16_t fixupTable = word(file, 0x18);
    // A last page of 0 bytes means a full one. With 3 pages and 100 bytes in the last, the image
    // is 1536 - 412 = 1124 bytes.
    const size_t imageBytes = size_t(pages) * 512 - (lastPageBytes ? 512 - lastPageBytes : 0);
    if (pages == 0 || lastPageBytes >= 512 || imageBytes > file.size() || headerBytes < HeaderFields ||
        headerBytes > imageBytes) {
        error = "the header's sizes do not fit the file";
        return false;
    }
    // Keeping the table inside the header, itself inside the file, lets word() read each 4-byte
    // entry without a check of its own.
    if (size_t(fixupTable) + size_t(fixupCount) * 4 > headerBytes) {
        error = "the fix-up table runs past the header";
        return false;
    }
    executable = {};
    executable.module.assign(file.begin() + long(headerBytes), file.begin() + long(imageBytes));
    for (uint16_t i = 0; i < fixupCount; ++i) {
        const SegmentFixup fixup{word(file, fixupTable + 4u * i), word(file, fixupTable + 4u * i + 2)};
        // The 2 is there because a fix-up patches a whole word.
        if (uint32_t(fixup.segment) * 16 + fixup.offset + 2 > executable.module.size()) {
            error = "a fix-up lies outside the load module";
            return false;
        }
        executable.fixups.push_back(fixup);
    }
    executable.minParagraphs = word(file, 0x0A);
    executable.maxParagraphs = word(file, 0x0C);
    executable.ss = word(file, 0x0E);
    executable.sp = word(file, 0x10);
    executable.ip = word(file, 0x14);
    executable.cs = word(file, 0x16);
    return true;
}

}  // namespace quil::dos_cpu
