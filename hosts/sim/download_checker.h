#pragma once
// Strict check of the port traffic the emulator units receive: the
// detection handshake, then the download with its first write, lead-in
// block pulses, step pulses, every pass of addresses with their data bits
// and tails, and the final 0xFF; one delay after every write that needs
// one (all of them, except the data-bit writes when the units expect no
// delays there), none elsewhere, all of the same length within a download.
//
// Writes are numbered within their download from 0, the first handshake
// write. The first deviation is kept; the checker then skips to the end of
// that download (the next 0xFF) and checks the next one afresh.
//
// Delays that follow no write (the calibration loop before the search, the
// search on other ports) come while no download is under way and are
// ignored.
#include <cstdint>
#include <string>

#include "emulator_config.h"

namespace quil::sim {

class DownloadChecker {
public:
    explicit DownloadChecker(const EmulatorConfig& config = {});
    void configure(const EmulatorConfig& config);

    void write(uint8_t value);
    void read();
    void delay(uint16_t iterations);

    // Empty while every download so far has been as expected.
    const std::string& deviation() const { return deviation_; }
    unsigned deviations() const { return deviations_; }
    // Index of the write at (or after) which the first deviation showed,
    // and the download it belongs to (counted from 1).
    uint64_t deviationWrite() const { return deviationWrite_; }
    unsigned deviationDownload() const { return deviationDownload_; }

    unsigned downloadsStarted() const { return downloadsStarted_; }
    unsigned downloadsCompleted() const { return downloadsCompleted_; }
    bool downloadUnderWay() const { return stage_ != Stage::Idle; }
    // Writes of the download under way or of the last one.
    uint64_t writes() const { return writeIndex_; }
    uint64_t delays() const { return delayCount_; }

    // Downloads that have ended, completed or abandoned after a deviation.
    unsigned downloadsEnded() const { return downloadsEnded_; }

private:
    enum class Stage : uint8_t {
        Idle,
        DetectSend,
        DetectReceive,
        First,
        LeadIn,
        Steps,
        AddressStart,
        DataBits,
        Tail,
        Final,
        FinalDelay,
        Skipping,
    };

    void beginDownload();
    void endDownload();
    void checkWrite(uint64_t index, uint8_t value);
    bool expect(uint64_t index, uint8_t value, uint8_t expected);
    void checkDetectSend(uint64_t index, uint8_t value);
    void checkDetectReceive(uint64_t index, uint8_t value);
    void checkDataBit(uint64_t index, uint8_t value);
    void checkTail(uint64_t index, uint8_t value);
    void afterFirst();
    void afterLeadIn();
    void startAddress();
    void nextAddress();
    void fail(uint64_t index, const std::string& problem);
    std::string where() const;

    EmulatorConfig config_;
    EmulatedRom rom_{};
    uint8_t units_ = 1;

    Stage stage_ = Stage::Idle;
    uint32_t step_ = 0;  // position within the stage
    uint8_t pass_ = 0;
    uint32_t address_ = 0;    // per-chip address being sent
    uint8_t bit_ = 0;         // D0 of a data-bit or handshake clock
    bool delayOwed_ = false;  // the last write wants its delay
    uint8_t lastWrite_ = 0;
    uint16_t delayLength_ = 0;
    bool delayLengthKnown_ = false;

    uint64_t writeIndex_ = 0;
    uint64_t delayCount_ = 0;
    unsigned downloadsStarted_ = 0;
    unsigned downloadsCompleted_ = 0;
    unsigned downloadsEnded_ = 0;
    std::string deviation_;
    unsigned deviations_ = 0;
    uint64_t deviationWrite_ = 0;
    unsigned deviationDownload_ = 0;
};

}  // namespace quil::sim
