#pragma once
// The four 8 KB page slots through which every image byte is read and
// written, with their replacement rule; pages go to and from the cache file.
#include <stdint.h>
#include "machine/machine.h"
#include "base/setup_record.h"

namespace quil {

class ExitPath;

inline constexpr uint16_t PageSize = 8192;
inline constexpr uint8_t PageSlotCount = 4;
inline constexpr uint8_t PageShift = 13;
inline constexpr uint16_t PageOffsetMask = PageSize - 1;

// Slot flags.
inline constexpr uint8_t SlotValid = 0x01;
inline constexpr uint8_t SlotDirty = 0x02;
inline constexpr uint8_t SlotFirstSeen = 0x04;  // offset 0 accessed since loaded
inline constexpr uint8_t SlotLastSeen = 0x08;   // offset 8191 accessed since loaded

struct PageSlot {
    PageSlotBytes data;  // 8192 bytes inside the machine's page-slot block
    uint8_t page;
    uint8_t flags;
};

class PageBuffer {
public:
    PageBuffer(Machine& machine, ExitPath& exit);

    // For addresses below imageSize only, with the cache file open.
    uint8_t readImageByte(ImageAddress address) { return *slotFor(address); }
    void writeImageByte(ImageAddress address, uint8_t value) {
        PageSlotBytes byte = slotFor(address);
        recentSlot_->flags |= SlotDirty;
        *byte = value;
    }
    // Writes `count` bytes at consecutive addresses from `address` on, all
    // in the page of `address` (bytes that would pass its end are left
    // out). The slot, its dirty flag and its marks end as after that many
    // writeImageByte calls, with the same DOS calls: the page is found or
    // loaded once, and offsets 0 and 8191 are marked when the run covers them.
    void writeImageBytes(ImageAddress address, const uint8_t* data, uint16_t count);
    // Writes back every dirty page, in slot order, and empties all slots.
    void flushPages();

    // Used by the cache file.
    void attach(uint16_t cacheHandle);  // all slots empty
    void emptySlots();
    const PageSlot& slot(uint8_t index) const { return slots_[index]; }

private:
    // The byte of the address in its slot, the page loaded first on a miss,
    // the access marked. A page is never held by two slots, so the slot hit
    // last is tried before the search in slot order: the answer is the same
    // and a sequential sweep stays on this inline path.
    PageSlotBytes slotFor(ImageAddress address) {
        uint32_t offset = address - recentStart_;
        if (offset >= PageSize) return slotAfterSearch(address);
        if (((offset + 1) & PageOffsetMask) <= 1) markEdge(*recentSlot_, uint16_t(offset));
        return recentSlot_->data + offset;
    }
    // Offsets 0 and 8191 are the page's first and last byte.
    static void markEdge(PageSlot& slot, uint16_t offset) { slot.flags |= offset == 0 ? SlotFirstSeen : SlotLastSeen; }
    void useSlot(uint8_t index);
    void forgetRecentSlot();
    PageSlotBytes slotAfterSearch(ImageAddress address);
    uint8_t findSlot(uint8_t page) const;  // PageSlotCount when no slot holds it
    uint8_t chooseVictim() const;
    void writeBack(PageSlot& slot);
    void load(PageSlot& slot, uint8_t page);
    void seekToPage(uint8_t page);
    [[noreturn]] void fail(uint16_t code);

    Machine& machine_;
    ExitPath& exit_;
    uint16_t handle_ = 0;
    PageSlot slots_[PageSlotCount];
    // The slot of the last access and the image address its page starts at;
    // NoRecentPage, which no address reaches, when there is none.
    static constexpr uint32_t NoRecentPage = 0xFF000000;
    PageSlot* recentSlot_ = &slots_[0];
    uint32_t recentStart_ = NoRecentPage;
};

}  // namespace quil
