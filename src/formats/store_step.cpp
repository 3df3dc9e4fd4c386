// The store step: every byte a reader produces enters the image here. Bytes
// at or beyond imageSize are dropped and flagged; the others are written and
// counted. A run of bytes is taken in parts that lie wholly inside one page
// of the image or wholly outside the image, so the range test, the counts
// and the page lookup are done once per part rather than once per byte.
#include "formats/loader.h"

namespace quil {

namespace {

constexpr uint32_t AddressSpace = AddressMask + 1;  // addresses wrap here to 0

uint16_t smaller(uint32_t a, uint16_t b) { return a < b ? uint16_t(a) : b; }

// How many of the `count` bytes from `address` on form the first part: up to
// the end of the page and of the image when the address lies inside it,
// else up to the point where the addresses wrap round to 0.
uint16_t firstPart(ImageAddress address, uint32_t imageSize, uint16_t count) {
    if (address >= imageSize) return smaller(AddressSpace - address, count);
    uint32_t toPageEnd = PageSize - (address & PageOffsetMask);
    uint32_t toImageEnd = imageSize - address;
    return smaller(toPageEnd < toImageEnd ? toPageEnd : toImageEnd, count);
}

}  // namespace

ImageAddress Loader::storeBytes(ImageAddress address, const uint8_t* data, uint16_t count) {
    const uint32_t imageSize = geometry_.imageSize();
    address &= AddressMask;
    while (count != 0) {
        uint16_t part = firstPart(address, imageSize, count);
        if (address < imageSize) {
            storeInPage(address, data, part);
        } else {
            dropOutOfRange();
        }
        address = (address + part) & AddressMask;
        data += part;
        count = uint16_t(count - part);
    }
    return address;
}

void Loader::storeInPage(ImageAddress address, const uint8_t* data, uint16_t count) {
    pages_.writeImageBytes(address, data, count);
    statistics_.bytesStored = (statistics_.bytesStored + count) & AddressMask;
    ImageAddress last = address + count - 1;  // inside the image: no wrap
    if (last > statistics_.highestAddress) statistics_.highestAddress = last;
}

}  // namespace quil
