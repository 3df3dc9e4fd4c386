// Hex-text and binary readers against a reference model: the first four
// bytes choose the image, the Offset and (low bit of the first byte's top
// half) the reader; the rest is the input file.
#include "load_fuzz_support.h"

namespace quil::fuzz {
namespace {

// A digit followed by a digit is a byte; a digit followed by anything else
// is dropped together with that character; anything else is skipped.
LoadOutcome referenceHexText(const std::vector<uint8_t>& text, uint32_t imageSize, uint32_t offset) {
    ReferenceImage image(imageSize, offset);
    uint32_t address = offset;
    size_t position = 0;
    while (position < text.size()) {
        int high = hexValue(text[position]);
        if (high < 0) {
            position += 1;
            continue;
        }
        int low = position + 1 < text.size() ? hexValue(text[position + 1]) : -1;
        position += 2;
        if (low >= 0) address = image.store(address, uint8_t(high * 16 + low));
    }
    return image.outcome();
}

LoadOutcome referenceBinary(const std::vector<uint8_t>& bytes, uint32_t imageSize, uint32_t offset) {
    ReferenceImage image(imageSize, offset);
    uint32_t address = offset;
    for (uint8_t b : bytes) address = image.store(address, b);
    return image.outcome();
}

}  // namespace
}  // namespace quil::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quil::fuzz;
    if (size < SetupBytes) return 0;
    FuzzSetup setup = setupFrom(data);
    bool binary = (data[0] & 0x80) != 0;
    std::vector<uint8_t> input(data + SetupBytes, data + size);
    LoadOutcome actual = runLoad(setup, binary ? quil::FileBinary : quil::FileHex, input, "");
    uint32_t imageSize = uint32_t(actual.image.size());
    compareOutcomes(actual, binary ? referenceBinary(input, imageSize, setup.offset)
                                   : referenceHexText(input, imageSize, setup.offset));
    return 0;
}
