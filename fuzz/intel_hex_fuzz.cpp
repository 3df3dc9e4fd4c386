// Intel Hex reader against a reference model: the first four bytes choose
// the image and the Offset, the rest is the input file.
#include "load_fuzz_support.h"

namespace quil::fuzz {
namespace {

// Walks the text record by record: a colon starts a record, whatever stands between records is
// skipped, and data records go into the image at their address plus the current base. A bad pair,
// a wrong checksum or too short a base record ends the walk with formatError, keeping what earlier
// records stored.
LoadOutcome referenceIntel(const std::vector<uint8_t>& text, uint32_t imageSize, uint32_t offset) {
    ReferenceImage image(imageSize, offset);
    uint32_t base = 0;
    size_t position = 0;
    for (;;) {
        while (position < text.size() && text[position] != ':') ++position;
        if (position == text.size()) return image.outcome();
        PairReader reader(text, position + 1);
        uint8_t count, high, low, type, checksum;
        std::vector<uint8_t> data;
        bool ok = reader.pair(count) && reader.pair(high) && reader.pair(low) && reader.pair(type);
        for (unsigned i = 0; ok && i < count; ++i) {
            uint8_t b;
            ok = reader.pair(b);
            data.push_back(b);
        }
        ok = ok && reader.pair(checksum);
        unsigned sum = 0;
        if (ok) {
            sum = count + high + low + type + checksum;
            for (uint8_t b : data) sum += b;
        }
        // The checksum brings the sum of all the record's bytes to 0 modulo 256: in :0100100041AE,
        // 01+00+10+00+41+AE is 100 hex. This must precede any store, so a bad record leaves no
        // bytes behind.
        if (!ok || (sum & 0xFF) != 0) {
            image.outcome().formatError = true;
            return image.outcome();
        }
        position = reader.position();
        uint32_t address = uint32_t(high) << 8 | low;
        if (type == 0) {
            // An address below the Offset wraps on subtraction and counts as out of range: load
            // address 0 with Offset 10 hex gives FFFFF0.
            image.storeAtLoadAddress(address + base, data);
        } else if (type == 1) {
            return image.outcome();
        } else if (type == 2 || type == 4) {
            if (count < 2) {
                image.outcome().formatError = true;
                return image.outcome();
            }
            uint32_t value = uint32_t(data[0]) << 8 | data[1];
            // The base holds until the next type 2 or 4 record; type 2 with 1000 hex and type 4
            // with 0001 both give 10000.
            base = type == 2 ? value * 16 : (value << 16) & AddressMask;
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
    LoadOutcome actual = runLoad(setup, quil::FileIntel, input, "Incorrect Intel Hex format");
    compareOutcomes(actual, referenceIntel(input, uint32_t(actual.image.size()), setup.offset));
    return 0;
}
