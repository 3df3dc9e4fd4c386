#include "store/page_buffer.h"

#include "store/dos_messages.h"

namespace quil {

namespace {

constexpr uint8_t FirstAndLastSeen = SlotFirstSeen | SlotLastSeen;

uint32_t pageStart(uint8_t page) { return uint32_t(page) << PageShift; }

// Bytes into a page slot. Where the slots are ordinary memory this is
// memcpy; on DOS a byte loop through GS (memcpy knows only the data segment).
void copyIntoSlot(PageSlotBytes slot, const uint8_t* data, uint16_t count) {
#if defined(QUIL_PAGE_SLOTS_VIA_GS)
    for (uint16_t i = 0; i < count; ++i) slot[i] = data[i];
#else
    __builtin_memcpy(slot, data, count);
#endif
}

}  // namespace

PageBuffer::PageBuffer(Machine& machine, ExitPath& exit) : machine_(machine), exit_(exit) {
    PageSlotBytes block = machine_.pageSlotBlock();
    for (uint8_t i = 0; i < PageSlotCount; ++i) {
        slots_[i].data = block + uint16_t(i) * PageSize;
        slots_[i].page = 0;
        slots_[i].flags = 0;
    }
}

void PageBuffer::attach(uint16_t cacheHandle) {
    handle_ = cacheHandle;
    emptySlots();
}

void PageBuffer::emptySlots() {
    for (PageSlot& slot : slots_) slot.flags = 0;
    forgetRecentSlot();
}

void PageBuffer::forgetRecentSlot() {
    recentSlot_ = &slots_[0];
    recentStart_ = NoRecentPage;
}

void PageBuffer::useSlot(uint8_t index) {
    recentSlot_ = &slots_[index];
    recentStart_ = pageStart(recentSlot_->page);
}

void PageBuffer::flushPages() {
    for (PageSlot& slot : slots_) {
        if (slot.flags & SlotDirty) writeBack(slot);
    }
    emptySlots();
}

void PageBuffer::writeImageBytes(ImageAddress address, const uint8_t* data, uint16_t count) {
    if (count == 0) return;
    uint16_t firstOffset = uint16_t(address & PageOffsetMask);
    if (count > PageSize - firstOffset) count = uint16_t(PageSize - firstOffset);
    PageSlotBytes bytes = slotFor(address);  // marks the first byte's offset
    PageSlot& slot = *recentSlot_;
    if (count > 1 && firstOffset + count == PageSize) markEdge(slot, PageOffsetMask);
    slot.flags |= SlotDirty;
    copyIntoSlot(bytes, data, count);
}

PageSlotBytes PageBuffer::slotAfterSearch(ImageAddress address) {
    uint8_t page = uint8_t(address >> PageShift);
    uint16_t offset = uint16_t(address & PageOffsetMask);
    uint8_t index = findSlot(page);
    if (index == PageSlotCount) {
        index = chooseVictim();
        load(slots_[index], page);
    }
    useSlot(index);
    PageSlot& slot = slots_[index];
    if (offset == 0 || offset == PageOffsetMask) markEdge(slot, offset);
    return slot.data + offset;
}

uint8_t PageBuffer::findSlot(uint8_t page) const {
    for (uint8_t i = 0; i < PageSlotCount; ++i) {
        if ((slots_[i].flags & SlotValid) && slots_[i].page == page) return i;
    }
    return PageSlotCount;
}

// The first empty slot; with all four in use, the first of slots 0 to 2
// whose page has been passed from its first to its last byte; else slot 3.
// Slot 3 thus takes every miss while slots 0 to 2 hold pages still being
// swept, so up to four sequential sweeps can run side by side.
uint8_t PageBuffer::chooseVictim() const {
    for (uint8_t i = 0; i < PageSlotCount; ++i) {
        if (!(slots_[i].flags & SlotValid)) return i;
    }
    for (uint8_t i = 0; i < PageSlotCount - 1; ++i) {
        if ((slots_[i].flags & FirstAndLastSeen) == FirstAndLastSeen) return i;
    }
    return PageSlotCount - 1;
}

void PageBuffer::writeBack(PageSlot& slot) {
    seekToPage(slot.page);
    DosAnswer answer = machine_.dosWritePageSlot(handle_, slot.data, PageSize);
    if (answer.failed) fail(answer.value);
    if (answer.value < PageSize) fail(ShortWriteCode);
    slot.flags = uint8_t(slot.flags & ~SlotDirty);
}

void PageBuffer::load(PageSlot& slot, uint8_t page) {
    if (slot.flags & SlotDirty) writeBack(slot);
    slot.flags = SlotValid;
    slot.page = page;
    seekToPage(page);
    // The count read is not examined: the cache file has been checked to be
    // exactly imageSize long, and only addresses below imageSize come here.
    DosAnswer answer = machine_.dosReadPageSlot(handle_, slot.data, PageSize);
    if (answer.failed) fail(answer.value);
}

void PageBuffer::seekToPage(uint8_t page) {
    DosAnswer answer = machine_.dosSeek(handle_, pageStart(page));
    if (answer.failed) fail(answer.value);
}

// Every failure of a page transfer is reported under "CACHE FILE ".
void PageBuffer::fail(uint16_t code) { failOnDosError(exit_, PrefixCacheFile, code); }

}  // namespace quil
