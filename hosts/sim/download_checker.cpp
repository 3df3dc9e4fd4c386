/*
 * A state machine that follows one download at a time: each write, status read or delay either
 * moves stage_ and step_ forward or is a deviation. write() begins a download when idle, settles
 * whether the previous write still owes a delay, then hands the value to the check for the current
 * stage. Those checks lead from the handshake to the step pulses, then loop through AddressStart,
 * DataBits and Tail for each address of each pass. Stage lengths come from rom_ and units_, and
 * configure() leaves the progress alone, so it belongs between downloads.
 */
#include "download_checker.h"

#include <cstdio>

namespace quil::sim {

namespace {

// In both tails 0xF2, 0xF0 clocks the last data bit into the chain and the next 0xF4 stores. Both
// raise D2 twice, which is one address step; the block tail also drops D1 while D2 is high (0xF6,
// 0xF4).
constexpr uint8_t NormalTail[] = {0xF2, 0xF0, 0xF4, 0xF0, 0xF4};
constexpr uint8_t BlockTail[] = {0xF6, 0xF4, 0xF6, 0xF2, 0xF0, 0xF4};
constexpr uint32_t BlockSize = 32768;
constexpr uint32_t StepPulses = 32768;
constexpr uint32_t DetectSendWrites = 16;
constexpr uint32_t DetectReceiveAccesses = 24;  // 8 x (read, 0xFE, 0xFC)

std::string hexByte(uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

std::string hexAddress(uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, "0x%06X", value);
    return text;
}

}  // namespace

DownloadChecker::DownloadChecker(const EmulatorConfig& config) { configure(config); }

void DownloadChecker::configure(const EmulatorConfig& config) {
    config_ = config;
    rom_ = emulatedRom(config);
    units_ = chainLength(config.setSplit);
}

// Clears the progress only; the first deviation and the download counters carry over. Forgetting
// the delay length lets each download settle its own.
void DownloadChecker::beginDownload() {
    ++downloadsStarted_;
    stage_ = Stage::DetectSend;
    step_ = 0;
    pass_ = 0;
    address_ = 0;
    writeIndex_ = 0;
    delayCount_ = 0;
    delayOwed_ = false;
    delayLengthKnown_ = false;
}

void DownloadChecker::endDownload() {
    stage_ = Stage::Idle;
    ++downloadsEnded_;
}

void DownloadChecker::write(uint8_t value) {
    if (stage_ == Stage::Idle) beginDownload();
    const uint64_t index = writeIndex_++;
    if (stage_ == Stage::Skipping) {
        if (value == 0xFF) endDownload();
        return;
    }
    // A missing delay belongs to the write before this one, hence index - 1. The present value
    // goes unchecked, but if it is 0xFF it still ends the download.
    if (delayOwed_) {
        fail(index - 1, "no delay after " + hexByte(lastWrite_) + " before the next write");
        if (value == 0xFF) endDownload();
        return;
    }
    lastWrite_ = value;
    delayOwed_ = true;
    checkWrite(index, value);
    // When the rejected value is itself 0xFF, the download ends here rather than at some later
    // 0xFF. An accepted 0xFF, such as a handshake bit of 1, leaves the stage out of Skipping and
    // passes by.
    if (stage_ == Stage::Skipping && value == 0xFF) endDownload();
}

void DownloadChecker::read() {
    if (stage_ == Stage::Idle || stage_ == Stage::Skipping) {
        if (stage_ == Stage::Idle) fail(writeIndex_, "status read before the detection handshake");
        return;
    }
    if (delayOwed_) {
        fail(writeIndex_ - 1, "no delay after " + hexByte(lastWrite_) + " before the status read");
        return;
    }
    // Reads belong at steps 0, 3, 6 and so on up to 21 of DetectReceive.
    if (stage_ != Stage::DetectReceive || step_ % 3 != 0) {
        fail(writeIndex_, "status read where a write was expected (" + where() + ")");
        return;
    }
    ++step_;
}

void DownloadChecker::delay(uint16_t iterations) {
    if (stage_ == Stage::Idle || stage_ == Stage::Skipping) return;
    ++delayCount_;
    if (!delayOwed_) {
        fail(writeIndex_ - 1, "a delay that no write asked for, after " + hexByte(lastWrite_));
        return;
    }
    delayOwed_ = false;
    // The first delay of a download sets the length that its later ones must match.
    if (!delayLengthKnown_) {
        delayLength_ = iterations;
        delayLengthKnown_ = true;
    } else if (iterations != delayLength_) {
        fail(writeIndex_ - 1, "a delay of " + std::to_string(iterations) +
                                  " iterations where the download's delays lasted " + std::to_string(delayLength_));
        return;
    }
    // The final 0xFF alone does not complete a download; its delay does.
    if (stage_ == Stage::FinalDelay) {
        ++downloadsCompleted_;
        endDownload();
    }
}

// Counts each deviation but keeps the text and position of the first alone. When idle, the problem
// is charged to the coming download (3 started gives download 4), and the stage stays Idle so that
// the next write still begins it.
void DownloadChecker::fail(uint64_t index, const std::string& problem) {
    ++deviations_;
    if (deviation_.empty()) {
        deviationWrite_ = index;
        deviationDownload_ = stage_ == Stage::Idle ? downloadsStarted_ + 1 : downloadsStarted_;
        deviation_ =
            "download " + std::to_string(deviationDownload_) + ", write " + std::to_string(index) + ": " + problem;
    }
    if (stage_ != Stage::Idle) stage_ = Stage::Skipping;
}

bool DownloadChecker::expect(uint64_t index, uint8_t value, uint8_t expected) {
    if (value == expected) return true;
    fail(index, hexByte(value) + " where " + hexByte(expected) + " was expected (" + where() + ")");
    return false;
}

void DownloadChecker::checkWrite(uint64_t index, uint8_t value) {
    switch (stage_) {
    case Stage::DetectSend: checkDetectSend(index, value); break;
    case Stage::DetectReceive: checkDetectReceive(index, value); break;
    case Stage::First:
        if (expect(index, value, 0xF4)) afterFirst();
        break;
    case Stage::LeadIn:
        // step_ advances only on a match; even steps want 0xF6 and odd ones 0xF4, so 12 pulses
        // take 24 writes.
        if (expect(index, value, step_ % 2 ? 0xF4 : 0xF6) && ++step_ == 2u * rom_.leadInPulses) afterLeadIn();
        break;
    case Stage::Steps:
        if (expect(index, value, step_ % 2 ? 0xF4 : 0xF0) && ++step_ == 2 * StepPulses) startAddress();
        break;
    case Stage::AddressStart:
        if (expect(index, value, 0xF0)) {
            stage_ = Stage::DataBits;
            step_ = 0;
        }
        break;
    case Stage::DataBits: checkDataBit(index, value); break;
    case Stage::Tail: checkTail(index, value); break;
    case Stage::Final:
        if (expect(index, value, 0xFF)) stage_ = Stage::FinalDelay;
        break;
    default:  // FinalDelay: the owed delay is reported before we get here
        fail(index, hexByte(value) + " after the final value");
        break;
    }
}

// A bit takes two writes with the same D0: a 1 is 0xFF, 0xFD and a 0 is 0xFE, 0xFC. Either bit is
// accepted on the even step, and bit_ holds it for the odd step to compare.
void DownloadChecker::checkDetectSend(uint64_t index, uint8_t value) {
    if (step_ % 2 == 0) {
        if ((value & 0xFE) != 0xFE) {
            fail(index, hexByte(value) + " where 0xFE or 0xFF was expected (" + where() + ")");
            return;
        }
        bit_ = value & 1;
    } else if (!expect(index, value, uint8_t(0xFC | bit_))) {
        return;
    }
    if (++step_ == DetectSendWrites) {
        stage_ = Stage::DetectReceive;
        step_ = 0;
    }
}

// Handles the two writes of each read, 0xFE, 0xFC round. read() moves step_ past the read's place,
// so a write that finds step_ at a multiple of 3 has come too early.
void DownloadChecker::checkDetectReceive(uint64_t index, uint8_t value) {
    if (step_ % 3 == 0) {
        fail(index, hexByte(value) + " where a status read was expected (" + where() + ")");
        return;
    }
    if (!expect(index, value, step_ % 3 == 1 ? 0xFE : 0xFC)) return;
    if (++step_ == DetectReceiveAccesses) {
        stage_ = Stage::First;
        step_ = 0;
    }
}

void DownloadChecker::afterFirst() {
    step_ = 0;
    stage_ = Stage::LeadIn;
    // The LeadIn check compares step_ after counting a write, so a length of 0 would not match
    // there; the stage has to be passed over.
    if (rom_.leadInPulses == 0) afterLeadIn();
}

void DownloadChecker::afterLeadIn() {
    step_ = 0;
    if (rom_.stepPulses)
        stage_ = Stage::Steps;
    else
        startAddress();
}

void DownloadChecker::startAddress() {
    step_ = 0;
    stage_ = Stage::AddressStart;
}

void DownloadChecker::checkDataBit(uint64_t index, uint8_t value) {
    if (step_ % 2 == 0) {
        if ((value & 0xFE) != 0xF2) {
            fail(index, hexByte(value) + " where 0xF2 or 0xF3 was expected (" + where() + ")");
            return;
        }
        bit_ = value & 1;
    } else if (!expect(index, value, uint8_t(0xF0 | bit_))) {
        return;
    }
    // write() has already marked a delay as owed. Clearing it here makes a delay after a data-bit
    // write a deviation when the units expect none.
    if (!config_.fastDelays) delayOwed_ = false;
    // Two writes per bit and eight bits per unit: 16 writes for one unit, 64 for four.
    if (++step_ == 16u * units_) {
        stage_ = Stage::Tail;
        step_ = 0;
    }
}

// address_ still names the address being finished, so 0x7FFF and 0xFFFF take the block tail. Chips
// smaller than 32 KB never reach one.
void DownloadChecker::checkTail(uint64_t index, uint8_t value) {
    const bool block = (address_ + 1) % BlockSize == 0;
    const uint8_t* tail = block ? BlockTail : NormalTail;
    const uint32_t length = block ? sizeof BlockTail : sizeof NormalTail;
    if (!expect(index, value, tail[step_])) return;
    if (++step_ == length) nextAddress();
}

void DownloadChecker::nextAddress() {
    // Each pass starts again at address 0; a 27020 runs through 0x40000 addresses twice before
    // Final.
    if (++address_ == rom_.chipSize) {
        address_ = 0;
        if (++pass_ == rom_.passes) {
            stage_ = Stage::Final;
            step_ = 0;
            return;
        }
    }
    startAddress();
}

// Describes the position from the current stage_ and step_, so callers build the text before
// fail() changes the stage. Step 21 of DataBits, for example, is chip 1, bit 2.
std::string DownloadChecker::where() const {
    const std::string address = "pass " + std::to_string(pass_ + 1) + ", address " + hexAddress(address_);
    switch (stage_) {
    case Stage::DetectSend: return "handshake, sending bit " + std::to_string(step_ / 2 + 1) + " of 8";
    case Stage::DetectReceive: return "handshake, receiving bit " + std::to_string(step_ / 3 + 1) + " of 8";
    case Stage::First: return "first write of the download";
    case Stage::LeadIn:
        return "lead-in block pulse " + std::to_string(step_ / 2 + 1) + " of " + std::to_string(rom_.leadInPulses);
    case Stage::Steps: return "step pulse " + std::to_string(step_ / 2 + 1) + " of " + std::to_string(StepPulses);
    case Stage::AddressStart: return address + ", start";
    case Stage::DataBits:
        return address + ", chip " + std::to_string(step_ / 16) + " bit " + std::to_string(step_ % 16 / 2);
    case Stage::Tail: return address + ((address_ + 1) % BlockSize == 0 ? ", block tail" : ", tail");
    case Stage::Final: return "final value after " + std::to_string(rom_.passes) + " pass(es)";
    default: return "end of the download";
    }
}

}  // namespace quil::sim
