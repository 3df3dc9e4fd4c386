#pragma once
// The Quillon emulator on a simulated parallel port: the chain of units
// (emulator_chain.h: how they take the lines apart and where the bytes go)
// together with a strict check of the traffic (download_checker.h), an
// optional record of every access and delay (port_trace.h), and a hook that
// runs when a download has ended.
//
// Configure it like the units' jumpers: RomType, SetSplit (one, two or four
// units), whether the data bits come with delays (FastDelays) and the 27010
// wiring variant. A new configuration takes effect at once; the memory of
// the units is kept.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "download_checker.h"
#include "emulator_chain.h"
#include "emulator_config.h"
#include "port_trace.h"
#include "sim_pc.h"

namespace quil::sim {

class EmulatorModel final : public ParallelDevice {
public:
    explicit EmulatorModel(const EmulatorConfig& config = {});

    void configure(const EmulatorConfig& config);
    const EmulatorConfig& config() const { return config_; }

    // --- ParallelDevice ---
    void dataWritten(uint8_t value) override;
    uint8_t status() override;
    void delayed(uint16_t iterations) override;

    // --- the check ---
    const DownloadChecker& checker() const { return checker_; }
    // Empty when at least one download was received, all of them exactly as
    // expected and none is left half done; else what went wrong first.
    std::string verdict() const;

    // --- the units ---
    uint8_t units() const { return chain_.units(); }
    uint8_t unitByte(uint8_t unit, uint32_t memoryAddress) const { return chain_.memory(unit, memoryAddress); }
    void fillMemory(uint8_t value) { chain_.fillMemory(value); }
    uint32_t chipSize() const { return rom_.chipSize; }
    uint8_t passes() const { return rom_.passes; }
    // Where pass `pass` put the byte of chip address `chipAddress`.
    uint32_t memoryAddress(uint8_t pass, uint32_t chipAddress) const;
    // The byte the target reads from unit `unit` at chip address `chipAddress`.
    uint8_t targetByte(uint8_t unit, uint32_t chipAddress) const {
        return unitByte(unit, memoryAddress(0, chipAddress));
    }
    // All chipSize bytes the target reads from one unit.
    std::vector<uint8_t> targetImage(uint8_t unit) const;

    // --- recording and hooks ---
    void setTraceSink(PortTraceSink* sink) { trace_ = sink; }
    // Runs after the final value of each download (and after a download
    // that a deviation cut short has reached its 0xFF).
    void onDownloadEnded(std::function<void()> hook) { downloadEnded_ = std::move(hook); }
    // Runs at the first write of each download (the first handshake write),
    // before the write acts: the place to set the units up for it.
    void onDownloadStarting(std::function<void()> hook) { downloadStarting_ = std::move(hook); }

private:
    void noteDownloadEnd();

    EmulatorConfig config_;
    EmulatedRom rom_;
    EmulatorChain chain_;
    DownloadChecker checker_;
    PortTraceSink* trace_ = nullptr;
    std::function<void()> downloadEnded_;
    std::function<void()> downloadStarting_;
    unsigned endsSeen_ = 0;
};

// A port on which BUSY never changes: status bit 7 reads the inverse of
// `busyLevel` whatever is written. It counts what it is given.
class StuckBusyDevice final : public ParallelDevice {
public:
    explicit StuckBusyDevice(bool busyLevel) : busy_(busyLevel) {}
    void dataWritten(uint8_t) override { ++writes_; }
    uint8_t status() override {
        ++reads_;
        return busy_ ? 0x7F : 0xFF;
    }
    unsigned writes() const { return writes_; }
    unsigned reads() const { return reads_; }

private:
    bool busy_;
    unsigned writes_ = 0;
    unsigned reads_ = 0;
};

}  // namespace quil::sim
