/*
 * Passes each port access to both the chain, which acts on it, and the checker, which judges it,
 * then to the trace if one is set. The checker's state also tells when a download starts and ends,
 * which drives the two hooks.
 */
#include "emulator_model.h"

namespace quil::sim {

namespace {
// Status bits 0 to 6 are not driven by the units and read 1.
constexpr uint8_t StatusUndriven = 0x7F;
constexpr uint8_t StatusNotBusy = 0x80;
}  // namespace

EmulatorModel::EmulatorModel(const EmulatorConfig& config)
    : config_(config), rom_(emulatedRom(config)), chain_(chainLength(config.setSplit)), checker_(config) {}

void EmulatorModel::configure(const EmulatorConfig& config) {
    config_ = config;
    rom_ = emulatedRom(config);
    chain_.setUnits(chainLength(config.setSplit));
    checker_.configure(config);
}

void EmulatorModel::dataWritten(uint8_t value) {
    // The hook runs while the checker is still idle, so a configure() made in it applies to this
    // very write.
    if (downloadStarting_ && !checker_.downloadUnderWay()) downloadStarting_();
    chain_.linesChanged(value);
    checker_.write(value);
    if (trace_) trace_->record({PortEventKind::Write, value, chain_.busy()});
    noteDownloadEnd();
}

uint8_t EmulatorModel::status() {
    const uint8_t value = uint8_t(StatusUndriven | (chain_.busy() ? 0 : StatusNotBusy));
    checker_.read();
    if (trace_) trace_->record({PortEventKind::Read, value, chain_.busy()});
    return value;
}

void EmulatorModel::delayed(uint16_t iterations) {
    // Taken before the checker sees the delay, because the final delay ends the download and would
    // otherwise go unrecorded.
    const bool ours = checker_.downloadUnderWay();
    checker_.delay(iterations);
    if (ours && trace_) trace_->record({PortEventKind::Delay, 0, chain_.busy()});
    noteDownloadEnd();
}

void EmulatorModel::noteDownloadEnd() {
    if (checker_.downloadsEnded() == endsSeen_) return;
    // Updated before the hook runs, so that one end is not announced again if the hook causes
    // further port traffic.
    endsSeen_ = checker_.downloadsEnded();
    if (downloadEnded_) downloadEnded_();
}

std::string EmulatorModel::verdict() const {
    if (!checker_.deviation().empty()) return checker_.deviation();
    if (checker_.downloadUnderWay())
        return "download " + std::to_string(checker_.downloadsStarted()) + " ended after write " +
               std::to_string(checker_.writes() - 1) + " without its final value and delay";
    if (checker_.downloadsCompleted() == 0) return "no download received";
    return "";
}

uint32_t EmulatorModel::memoryAddress(uint8_t pass, uint32_t chipAddress) const {
    // For a 2764 the base is 15 x 0x8000 + 0x4000 = 0x7C000, so its second pass starts at 0x7E000.
    const uint32_t base = uint32_t(rom_.leadInPulses) * 0x8000 + (rom_.stepPulses ? 0x4000 : 0);
    return (base + uint32_t(pass) * rom_.chipSize + chipAddress) & (EmulatorChain::UnitMemorySize - 1);
}

std::vector<uint8_t> EmulatorModel::targetImage(uint8_t unit) const {
    std::vector<uint8_t> bytes(rom_.chipSize);
    for (uint32_t address = 0; address < rom_.chipSize; ++address) bytes[address] = targetByte(unit, address);
    return bytes;
}

}  // namespace quil::sim
