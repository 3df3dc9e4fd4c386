#include "sim/sim_pc.h"

#include <array>
#include <bitset>
#include <stdexcept>

#include "pc/dos_files.h"
#include "pc/interval_timer.h"
#include "sim/sim_clock.h"

namespace quil::sim {

namespace {

constexpr size_t VideoAreaBytes = 32768;
constexpr uint16_t BiosLptTable = 0x08;
constexpr uint16_t BiosVideoMode = 0x49;
constexpr uint16_t BiosScreenColumns = 0x4A;
constexpr uint16_t BiosLastRow = 0x84;
constexpr uint16_t DefaultLpt1 = 0x378;
constexpr uint8_t PspTailLength = 0x80;
constexpr size_t MaxTailBytes = 126;
constexpr uint8_t PageSlotFill = 0xCC;  // not zero, so a slot read before it is filled shows

struct AttachedDevice {
    uint16_t base;
    ParallelDevice* device;
    uint8_t lastData;
};

}  // namespace

struct SimPc::Impl {
    MemoryDisk disk;
    pc::DosFiles files{disk};
    SimClock clock;
    pc::IntervalTimer timer{clock};
    std::deque<uint8_t> timerStandIn;  // reads of port 40h an even T calls for
    std::vector<uint8_t> colourVideo = std::vector<uint8_t>(VideoAreaBytes, 0);
    std::vector<uint8_t> monoVideo = std::vector<uint8_t>(VideoAreaBytes, 0);
    unsigned badVideoAccesses = 0;
    std::array<uint8_t, 256> biosData{};
    std::array<uint8_t, 256> psp{};
    std::vector<AttachedDevice> devices;
    std::bitset<65536> touched;
    unsigned keyWaits = 0;
    std::vector<uint8_t> pageSlots = std::vector<uint8_t>(PageSlotBlockSize, PageSlotFill);

    std::vector<uint8_t>* videoArea(uint16_t segment) {
        if (segment == VideoSegmentColour)
            return &colourVideo;
        if (segment == VideoSegmentMono)
            return &monoVideo;
        return nullptr;
    }
    const std::vector<uint8_t>* videoArea(uint16_t segment) const {
        return const_cast<Impl*>(this)->videoArea(segment);
    }
    void setBiosWord(uint16_t offset, uint16_t value) {
        biosData[offset] = uint8_t(value);
        biosData[offset + 1] = uint8_t(value >> 8);
    }
};

SimPc::SimPc() : impl_(std::make_unique<Impl>()) {
    impl_->disk.setCapacity(DefaultDiskCapacity);
    impl_->setBiosWord(BiosLptTable, DefaultLpt1);
    impl_->setBiosWord(BiosScreenColumns, 80);
    impl_->biosData[BiosLastRow] = 24;
    setCommandTail("");
    setMeasuredCount(DefaultMeasuredCount);
}

SimPc::~SimPc() = default;

// --- files ---

void SimPc::putFile(const std::string& name, const std::vector<uint8_t>& bytes) { impl_->disk.putFile(name, bytes); }
void SimPc::putFile(const std::string& name, const std::string& text) {
    impl_->disk.putFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}
bool SimPc::hasFile(const std::string& name) const { return impl_->disk.hasFile(name); }
bool SimPc::hasDirectory(const std::string& name) const { return impl_->disk.hasDirectory(name); }
std::vector<uint8_t> SimPc::file(const std::string& name) const { return impl_->disk.file(name); }
void SimPc::removeFile(const std::string& name) { impl_->disk.removeFile(name); }
void SimPc::makeDirectory(const std::string& name) { impl_->disk.makeDirectory(name); }
void SimPc::setReadOnly(const std::string& name, bool readOnly) { impl_->disk.setReadOnly(name, readOnly); }
std::vector<std::string> SimPc::fileNames() const { return impl_->disk.fileNames(); }
void SimPc::setDiskCapacity(size_t bytes) { impl_->disk.setCapacity(bytes); }
size_t SimPc::diskUsed() const { return impl_->disk.bytesUsed(); }
size_t SimPc::openHandles() const { return impl_->files.openHandles(); }

void SimPc::failCall(DosCall call, uint16_t code, unsigned skip) { impl_->disk.failCall(call, code, skip); }
const DosCallCounts& SimPc::dosCounts() const { return impl_->disk.counts(); }
void SimPc::resetDosCounts() { impl_->disk.resetCounts(); }

DosAnswer SimPc::dosOpen(const char* name, uint8_t accessMode) { return impl_->files.open(name, accessMode); }
DosAnswer SimPc::dosCreate(const char* name, uint16_t attributes) { return impl_->files.create(name, attributes); }
DosAnswer SimPc::readFile(uint16_t handle, uint8_t* buffer, uint16_t count) {
    return impl_->files.read(handle, buffer, count);
}
DosAnswer SimPc::writeFile(uint16_t handle, const uint8_t* buffer, uint16_t count) {
    return impl_->files.write(handle, buffer, count);
}

DosAnswer SimPc::dosRead(uint16_t handle, uint8_t* buffer, uint16_t count) {
    if (touchesPageSlotBlock(buffer, count))
        throw std::logic_error("sim: dosRead into the page-slot block");
    return readFile(handle, buffer, count);
}

DosAnswer SimPc::dosWrite(uint16_t handle, const uint8_t* buffer, uint16_t count) {
    if (touchesPageSlotBlock(buffer, count))
        throw std::logic_error("sim: dosWrite from the page-slot block");
    return writeFile(handle, buffer, count);
}
DosAnswer SimPc::dosSeek(uint16_t handle, uint32_t offset) { return impl_->files.seek(handle, offset); }
DosAnswer SimPc::dosClose(uint16_t handle) { return impl_->files.close(handle); }

// --- console and keys ---

void SimPc::dosCharOut(uint8_t character) { console_.push_back(char(character)); }

void SimPc::pushKey(uint8_t character) { keys_.push_back(character); }

void SimPc::pushExtendedKey(uint8_t scanCode) {
    keys_.push_back(0x00);
    keys_.push_back(scanCode);
}

void SimPc::pushKeys(const std::string& characters) {
    for (char c : characters)
        pushKey(uint8_t(c));
}

bool SimPc::dosDirectInput(uint8_t& character) {
    if (keys_.empty()) {
        if (++impl_->keyWaits > keyWaitLimit_) {
            keyWaitRanOut_ = true;
            throw Terminated{255};
        }
        return false;
    }
    impl_->keyWaits = 0;
    character = keys_.front();
    keys_.pop_front();
    return true;
}

void SimPc::dosIdle() {
    ++idleCalls_;
    if (++impl_->keyWaits > keyWaitLimit_) {
        keyWaitRanOut_ = true;
        throw Terminated{255};
    }
}

void SimPc::dosTerminate(uint8_t returnCode) { throw Terminated{returnCode}; }

// --- command tail ---

void SimPc::setCommandTail(const std::string& tailWithoutCr) {
    auto& psp = impl_->psp;
    psp.fill(0);
    size_t length = std::min(tailWithoutCr.size(), MaxTailBytes);
    psp[PspTailLength] = uint8_t(length);
    for (size_t i = 0; i < length; ++i)
        psp[PspTailLength + 1 + i] = uint8_t(tailWithoutCr[i]);
    psp[PspTailLength + 1 + length] = 0x0D;
}

uint8_t SimPc::pspByte(uint8_t offset) { return impl_->psp[offset]; }

// --- video BIOS and video memory ---

uint8_t SimPc::videoGetMode() { return videoMode_; }

void SimPc::videoSetMode(uint8_t mode) {
    ++modeSets_;
    bool keepMemory = (mode & 0x80) != 0;
    mode &= 0x7F;
    videoMode_ = mode;
    bool narrow = mode == 0 || mode == 1 || mode == 4 || mode == 5;
    impl_->setBiosWord(BiosScreenColumns, narrow ? 40 : 80);
    impl_->biosData[BiosLastRow] = 24;
    if (keepMemory)
        return;
    std::vector<uint8_t>& area = mode == 7 ? impl_->monoVideo : impl_->colourVideo;
    for (size_t i = 0; i + 1 < area.size(); i += 2) {
        area[i] = 0x20;
        area[i + 1] = 0x07;
    }
}

void SimPc::videoSetCursorShape(uint8_t startLine, uint8_t endLine) {
    cursorStart_ = startLine;
    cursorEnd_ = endLine;
}

void SimPc::videoStore(uint16_t segment, uint16_t offset, uint16_t value) { setCell(segment, offset, value); }

uint16_t SimPc::videoLoad(uint16_t segment, uint16_t offset) {
    const std::vector<uint8_t>* area = impl_->videoArea(segment);
    if (!area || size_t(offset) + 1 >= area->size()) {
        ++impl_->badVideoAccesses;
        return 0;
    }
    return cell(segment, offset);
}

void SimPc::setCell(uint16_t segment, uint16_t offset, uint16_t value) {
    std::vector<uint8_t>* area = impl_->videoArea(segment);
    if (!area || size_t(offset) + 1 >= area->size()) {
        ++impl_->badVideoAccesses;
        return;
    }
    (*area)[offset] = uint8_t(value);
    (*area)[offset + 1] = uint8_t(value >> 8);
}

uint16_t SimPc::cell(uint16_t segment, uint16_t offset) const {
    const std::vector<uint8_t>* area = impl_->videoArea(segment);
    if (!area || size_t(offset) + 1 >= area->size())
        return 0;
    return uint16_t((*area)[offset] | (*area)[offset + 1] << 8);
}

unsigned SimPc::badVideoAccesses() const { return impl_->badVideoAccesses; }

std::vector<uint16_t> SimPc::windowCells(uint16_t segment, uint16_t offset, uint16_t columns) const {
    std::vector<uint16_t> cells;
    cells.reserve(80 * 25);
    for (uint32_t row = 0; row < 25; ++row)
        for (uint32_t column = 0; column < 80; ++column) {
            uint32_t at = offset + 2 * (row * columns + column);
            cells.push_back(at <= 0xFFFF ? cell(segment, uint16_t(at)) : 0);
        }
    return cells;
}

// --- BIOS data ---

uint8_t SimPc::biosDataByte(uint16_t offset) {
    if (offset == BiosVideoMode)
        return videoMode_;
    return offset < impl_->biosData.size() ? impl_->biosData[offset] : 0;
}

uint16_t SimPc::biosDataWord(uint16_t offset) {
    return uint16_t(biosDataByte(offset) | biosDataByte(uint16_t(offset + 1)) << 8);
}

void SimPc::setScreenColumns(uint16_t columns) { impl_->setBiosWord(BiosScreenColumns, columns); }
void SimPc::setLastRow(uint8_t lastRow) { impl_->biosData[BiosLastRow] = lastRow; }

void SimPc::setLptBase(unsigned index, uint16_t base) {
    if (index > 3)
        throw std::invalid_argument("sim: there are only LPT1 to LPT4");
    impl_->setBiosWord(uint16_t(BiosLptTable + 2 * index), base);
}

void SimPc::setBiosDataByte(uint16_t offset, uint8_t value) {
    if (offset >= impl_->biosData.size())
        throw std::invalid_argument("sim: the BIOS data area ends at FFh");
    if (offset == BiosVideoMode)
        videoMode_ = value;
    impl_->biosData[offset] = value;
}

// --- ports and devices ---

void SimPc::attachDevice(uint16_t base, ParallelDevice* device) {
    auto& devices = impl_->devices;
    for (auto it = devices.begin(); it != devices.end(); ++it)
        if (it->base == base) {
            devices.erase(it);
            break;
        }
    if (device)
        devices.push_back({base, device, 0xFF});
}

void SimPc::portOut(uint16_t port, uint8_t value) {
    impl_->touched.set(port);
    if (recordPortWrites_)
        portWrites_.emplace_back(port, value);
    if (pc::IntervalTimer::ownsPort(port)) {
        impl_->timer.write(port, value);
        return;
    }
    for (AttachedDevice& attached : impl_->devices)
        if (attached.base == port) {
            attached.lastData = value;
            attached.device->dataWritten(value);
            return;
        }
}

uint8_t SimPc::portIn(uint16_t port) {
    impl_->touched.set(port);
    if (port == pc::IntervalTimer::CounterPort && !impl_->timerStandIn.empty()) {
        uint8_t value = impl_->timerStandIn.front();
        impl_->timerStandIn.pop_front();
        return value;
    }
    if (pc::IntervalTimer::ownsPort(port))
        return impl_->timer.read(port);
    for (AttachedDevice& attached : impl_->devices) {
        if (attached.base + 1u == port)
            return attached.device->status();
        if (attached.base == port)
            return attached.lastData;
    }
    return 0xFF;
}

std::vector<uint16_t> SimPc::portsTouched() const {
    std::vector<uint16_t> ports;
    for (uint32_t port = 0; port < 65536; ++port)
        if (impl_->touched.test(port))
            ports.push_back(uint16_t(port));
    return ports;
}

// --- processor and timer ---

void SimPc::disableInterrupts() { interruptsEnabled_ = false; }
void SimPc::enableInterrupts() { interruptsEnabled_ = true; }

void SimPc::countingLoop(uint16_t iterations) {
    uint32_t passes = iterations == 0 ? 65536u : iterations;
    ++countingLoops_;
    loopIterations_ += passes;
    impl_->clock.runLoop(passes);
    for (AttachedDevice& attached : impl_->devices)
        attached.device->delayed(iterations);
}

void SimPc::setCountsPer7000Iterations(uint32_t counts) { impl_->clock.setCountsPer7000Iterations(counts); }
uint32_t SimPc::countsPer7000Iterations() const { return impl_->clock.countsPer7000Iterations(); }
uint64_t SimPc::elapsedCounts() const { return impl_->clock.elapsedCounts(); }

void SimPc::setMeasuredCount(uint16_t measured) {
    // T = K + 5 (mod 65536) for an even K, see the header.
    constexpr uint32_t overhead = 5;
    bool fromTheTimer = (measured & 1) != 0;
    uint16_t odd = fromTheTimer ? measured : uint16_t(measured - 1);
    setCountsPer7000Iterations((uint32_t(odd) + 65536u - overhead) % 65536u);
    impl_->timerStandIn.clear();
    if (fromTheTimer)
        return;
    // A count-down ending (high byte 0), the next one begun (high byte
    // non-zero), then C = 0xFFFF - T.
    const uint16_t count = uint16_t(0xFFFF - measured);
    impl_->timerStandIn = {0x00, 0x00, 0x00, 0xFF, uint8_t(count & 0xFF), uint8_t(count >> 8)};
}

PageSlotBytes SimPc::pageSlotBlock() { return impl_->pageSlots.data(); }

bool SimPc::insidePageSlotBlock(const uint8_t* buffer, uint16_t count) const {
    auto start = reinterpret_cast<uintptr_t>(impl_->pageSlots.data());
    auto at = reinterpret_cast<uintptr_t>(buffer);
    return at >= start && at - start <= PageSlotBlockSize && count <= PageSlotBlockSize - (at - start);
}

bool SimPc::touchesPageSlotBlock(const uint8_t* buffer, uint16_t count) const {
    auto start = reinterpret_cast<uintptr_t>(impl_->pageSlots.data());
    auto at = reinterpret_cast<uintptr_t>(buffer);
    return count != 0 && at < start + PageSlotBlockSize && start < at + count;
}

DosAnswer SimPc::dosReadPageSlot(uint16_t handle, PageSlotBytes buffer, uint16_t count) {
    if (!insidePageSlotBlock(buffer, count))
        throw std::logic_error("sim: dosReadPageSlot outside the page-slot block");
    return readFile(handle, buffer, count);
}

DosAnswer SimPc::dosWritePageSlot(uint16_t handle, ConstPageSlotBytes buffer, uint16_t count) {
    if (!insidePageSlotBlock(buffer, count))
        throw std::logic_error("sim: dosWritePageSlot outside the page-slot block");
    return writeFile(handle, buffer, count);
}

}  // namespace quil::sim
