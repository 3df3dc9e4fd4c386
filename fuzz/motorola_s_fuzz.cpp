// Motorola S reader against a reference model: the first four bytes choose
// the image and the Offset, the rest is the input file.
#include "load_fuzz_support.h"

namespace quil::fuzz {
namespace {

// Each S or s outside a record starts one, and the digit after it selects the address length.
// Every record, even of a type that stores nothing, must pass the checksum before the walk goes
// on; text that runs out between records is a normal end.
LoadOutcome referenceMotorola(const std::vector<uint8_t>& text, uint32_t imageSize, uint32_t offset) {
    ReferenceImage image(imageSize, offset);
    size_t position = 0;
    for (;;) {
        while (position < text.size() && text[position] != 'S' && text[position] != 's') ++position;
        if (position == text.size()) return image.outcome();
        PairReader reader(text, position + 1);
        int type;
        uint8_t count;
        std::vector<uint8_t> bytes;
        bool ok = reader.digit(type) && reader.pair(count);
        for (unsigned i = 0; ok && i < count; ++i) {
            uint8_t b;
            ok = reader.pair(b);
            bytes.push_back(b);
        }
        unsigned sum = count;
        for (uint8_t b : bytes) sum += b;
        // Count, address, data and checksum must add up to FF in the low byte: S104001041AA gives
        // 04+00+10+41+AA = FF. A count of 0 therefore fails here, with a sum of 0.
        if (!ok || (sum & 0xFF) != 0xFF) {
            image.outcome().formatError = true;
            return image.outcome();
        }
        position = reader.position();
        // The type is read as a hex digit, so A to F end the load just as 7 to 9 do.
        if (type >= 7) return image.outcome();
        if (type >= 1 && type <= 3) {
            unsigned addressLength = unsigned(type) + 1;
            // Room for the address and the checksum keeps the payload range below valid; S1 with
            // count 3 passes and stores nothing.
            if (count < addressLength + 1) {
                image.outcome().formatError = true;
                return image.outcome();
            }
            uint32_t address = 0;
            for (unsigned i = 0; i < addressLength; ++i) address = address << 8 | bytes[i];
            std::vector<uint8_t> payload(bytes.begin() + addressLength, bytes.end() - 1);
            // The mask drops the top byte of a four-byte S3 address.
            image.storeAtLoadAddress(address & AddressMask, payload);
        }
    }
}

}  // namespace
}  // namespace quil::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quil::fuzz;
    if (size < SetupBytes) return 0;
    FuzzSetup setup = setupFrom(data);
    std::vector<uint8_t> input(data + SetupBytes, data + size);
    LoadOutcome actual = runLoad(setup, quil::FileMotorola, input, "Incorrect Motorola S format");
    compareOutcomes(actual, referenceMotorola(input, uint32_t(actual.image.size()), setup.offset));
    return 0;
}
