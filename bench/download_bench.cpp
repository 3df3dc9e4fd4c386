// How fast the link drives the port: whole downloads of a 27040 image, 1x1
// and 4x1, FastDelays Off, into a port that only counts what it is given
// (delays are accounted on the simulated clock, not waited for). The floor
// sends the same writes and delays from a plain array, one indirect call
// each, so the ratio shows what the link itself adds per write: the page
// buffer, the set x split order, the loops. Goal: at most 2x the floor.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "tests/support/program_parts.h"
#include "sim/sim_pc.h"

namespace {

using namespace quil;

constexpr uint16_t DataPort = 0x378;

// The simulated PC, except that the data port of LPT1 only counts and
// answers the detection handshake as the emulator's shift register does.
class CountingPortMachine final : public Machine {
public:
    uint64_t writes = 0, valueSum = 0, delays = 0;

    DosAnswer dosOpen(const char* n, uint8_t m) override { return pc.dosOpen(n, m); }
    DosAnswer dosCreate(const char* n, uint16_t a) override { return pc.dosCreate(n, a); }
    DosAnswer dosRead(uint16_t h, uint8_t* b, uint16_t c) override { return pc.dosRead(h, b, c); }
    DosAnswer dosWrite(uint16_t h, const uint8_t* b, uint16_t c) override { return pc.dosWrite(h, b, c); }
    DosAnswer dosSeek(uint16_t h, uint32_t o) override { return pc.dosSeek(h, o); }
    DosAnswer dosClose(uint16_t h) override { return pc.dosClose(h); }
    void dosCharOut(uint8_t c) override { pc.dosCharOut(c); }
    bool dosDirectInput(uint8_t& c) override { return pc.dosDirectInput(c); }
    void dosIdle() override { pc.dosIdle(); }
    [[noreturn]] void dosTerminate(uint8_t r) override { pc.dosTerminate(r); }
    uint8_t pspByte(uint8_t o) override { return pc.pspByte(o); }
    uint8_t videoGetMode() override { return pc.videoGetMode(); }
    void videoSetMode(uint8_t m) override { pc.videoSetMode(m); }
    void videoSetCursorShape(uint8_t s, uint8_t e) override { pc.videoSetCursorShape(s, e); }
    uint8_t biosDataByte(uint16_t o) override { return pc.biosDataByte(o); }
    uint16_t biosDataWord(uint16_t o) override { return pc.biosDataWord(o); }
    void videoStore(uint16_t s, uint16_t o, uint16_t c) override { pc.videoStore(s, o, c); }
    uint16_t videoLoad(uint16_t s, uint16_t o) override { return pc.videoLoad(s, o); }
    void portOut(uint16_t port, uint8_t value) override {
        if (port != DataPort) return pc.portOut(port, value);
        ++writes;
        valueSum += value;
        if ((lines_ & ~value & 0x02) && (value & 0x08)) echo_ = uint8_t((echo_ << 1) | (value & 1));
        lines_ = value;
    }
    uint8_t portIn(uint16_t port) override {
        if (port == DataPort + 1) return (echo_ & 0x80) ? 0x7F : 0xFF;
        return pc.portIn(port);
    }
    void disableInterrupts() override { pc.disableInterrupts(); }
    void enableInterrupts() override { pc.enableInterrupts(); }
    void countingLoop(uint16_t iterations) override {
        ++delays;
        pc.countingLoop(iterations);
    }
    PageSlotBytes pageSlotBlock() override { return pc.pageSlotBlock(); }
    DosAnswer dosReadPageSlot(uint16_t h, PageSlotBytes b, uint16_t c) override { return pc.dosReadPageSlot(h, b, c); }
    DosAnswer dosWritePageSlot(uint16_t h, ConstPageSlotBytes b, uint16_t c) override {
        return pc.dosWritePageSlot(h, b, c);
    }

    sim::SimPc pc;

private:
    uint8_t lines_ = 0xFF, echo_ = 0;
};

// The same writes and delays as a download after the handshake, straight
// from an array in set x split order, one indirect call each.
__attribute__((noinline)) void floorDownload(Machine& sink, const std::vector<uint8_t>& image, uint32_t chipSize,
                                             unsigned chips, uint16_t delayCount) {
    // Hide the machine's type from the optimiser so that every write and
    // delay stays a real indirect call, as the link's calls are.
    Machine* opaque = &sink;
    asm volatile("" : "+r"(opaque));
    Machine& machine = *opaque;
    static constexpr uint8_t Normal[] = {0xF2, 0xF0, 0xF4, 0xF0, 0xF4};
    static constexpr uint8_t Block[] = {0xF6, 0xF4, 0xF6, 0xF2, 0xF0, 0xF4};
    machine.portOut(DataPort, 0xF4);
    machine.countingLoop(delayCount);
    for (uint32_t a = 0; a < chipSize;) {
        machine.portOut(DataPort, 0xF0);
        machine.countingLoop(delayCount);
        for (unsigned chip = 0; chip < chips; ++chip) {
            uint8_t value = image[chip * chipSize + a];
            for (int bit = 0; bit < 8; ++bit, value >>= 1) {
                machine.portOut(DataPort, uint8_t(0xF2 | (value & 1)));
                machine.portOut(DataPort, uint8_t(0xF0 | (value & 1)));
            }
        }
        ++a;
        const bool block = a % 32768 == 0;
        const uint8_t* tail = block ? Block : Normal;
        for (unsigned i = 0; i < (block ? 6u : 5u); ++i) {
            machine.portOut(DataPort, tail[i]);
            machine.countingLoop(delayCount);
        }
    }
    machine.portOut(DataPort, 0xFF);
    machine.countingLoop(delayCount);
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void benchArrangement(const char* name, uint8_t setSplit, unsigned chips) {
    CountingPortMachine machine;
    ProgramParts program(machine);
    program.setups().liveSetup = {Rom27040, setSplit, FileBinary, {0, 0, 0}, CacheUpdate, PortAuto, DelaysOff};
    program.geometry().computeGeometry();
    const uint32_t imageSize = program.geometry().imageSize();
    std::vector<uint8_t> image(imageSize);
    for (uint32_t i = 0; i < imageSize; ++i) image[i] = uint8_t(i * 31 + (i >> 11));
    machine.pc.putFile("QUIL.BIN", image);
    program.cache().openCacheFile();

    double best = 1e9, bestFloor = 1e9;
    uint64_t writes = 0, floorWrites = 0, sum = 0, floorSum = 0;
    for (int round = 0; round < 3; ++round) {
        machine.writes = machine.valueSum = 0;
        auto start = std::chrono::steady_clock::now();
        if (!program.link().downloadImage()) {
            std::printf("%s: no emulator answered\n", name);
            return;
        }
        best = std::min(best, seconds(std::chrono::steady_clock::now() - start));
        writes = machine.writes - 32;  // without the handshake
        sum = machine.valueSum;

        machine.writes = machine.valueSum = 0;
        start = std::chrono::steady_clock::now();
        floorDownload(machine, image, program.geometry().chipSize(), chips, program.link().delayCount());
        bestFloor = std::min(bestFloor, seconds(std::chrono::steady_clock::now() - start));
        floorWrites = machine.writes;
        floorSum = machine.valueSum;
    }
    // The handshake's values are in the link's sum; take them out.
    uint64_t handshakeSum = 0;
    for (int bit = 7; bit >= 0; --bit) handshakeSum += 2 * (0xFE + ((DetectPattern >> bit) & 1)) - 2;
    handshakeSum += 8 * (0xFE + 0xFC);
    const bool same = writes == floorWrites && sum - handshakeSum == floorSum;
    const double ns = best * 1e9 / double(writes), floorNs = bestFloor * 1e9 / double(floorWrites);
    std::printf(
        "27040 %s: %llu writes, %.2f writes per image byte, link %.2f ns/write, floor %.2f ns/write, "
        "ratio %.2f (goal <= 2.00)%s\n",
        name, (unsigned long long)writes, double(writes) / imageSize, ns, floorNs, ns / floorNs,
        same ? "" : "  [write sequences differ!]");
}

}  // namespace

int main() {
    benchArrangement("1x1", Split1x1, 1);
    benchArrangement("4x1", Split4x1, 4);
}
