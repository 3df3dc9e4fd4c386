#pragma once
// The four 8 KB page slots through which every image byte is read and
// written, with their replacement rule; pages go to and from the cache file.
#include <stdint.h>
#include "machine/machine.h"
#include "shell/setup_record.h"

namespace quil {

class FileLayer;

inline constexpr uint16_t PageSize = 8192;
inline constexpr uint8_t PageSlotCount = 4;

// Slot flags.
inline constexpr uint8_t SlotValid = 0x01;
inline constexpr uint8_t SlotDirty = 0x02;
inline constexpr uint8_t SlotFirstSeen = 0x04;  // offset 0 accessed since loaded
inline constexpr uint8_t SlotLastSeen = 0x08;   // offset 8191 accessed since loaded

struct PageSlot {
    uint8_t* data;  // 8192 bytes inside the machine's page-slot block
    uint8_t page;
    uint8_t flags;
};

class PageBuffer {
public:
    PageBuffer(Machine& machine, FileLayer& files);

    // For addresses below imageSize only, with the cache file open.
    uint8_t readImageByte(ImageAddress address);
    void writeImageByte(ImageAddress address, uint8_t value);
    // Writes back every dirty page, in slot order, and empties all slots.
    void flushPages();

    // Used by the cache file.
    void attach(uint16_t cacheHandle);  // all slots empty
    void emptySlots();
    const PageSlot& slot(uint8_t index) const { return slots_[index]; }

private:
    uint8_t* slotFor(ImageAddress address);
    uint8_t chooseVictim() const;
    void writeBack(PageSlot& slot);
    void load(PageSlot& slot, uint8_t page);

    Machine& machine_;
    FileLayer& files_;
    uint16_t handle_ = 0;
    PageSlot slots_[PageSlotCount];
};

}  // namespace quil
