/*
 * Puts a DOS PC around the emulated processor. run() parses and loads the executable, fills the
 * BIOS data area, blanks the screen and starts the processor, which calls back here for
 * interrupts, port accesses and instructions. Those callbacks go on to dos_, ports_ and loops_ or
 * are answered here in registers and memory. running_ gates them: the terminate callback stores a
 * status, fault() stores the first failure, and both clear running_ and stop the processor.
 */
#include "cpu_pc.h"

#include "hex_text.h"
#include "pc/command_tail.h"

namespace quil::dos_cpu {

namespace {

constexpr uint32_t BiosDataLinear = 0x400;
constexpr uint16_t VideoSegmentBytes = 0x8000;
constexpr uint16_t Lpt1Base = 0x378;

std::string hexWord(uint16_t value) { return hexText(value, 4); }

}  // namespace

// The callbacks capture this before result_ and running_, declared further down, are constructed.
// That works because the PcPorts and DosServices constructors store the callbacks without calling
// them.
CpuPc::CpuPc()
    : cpu_(*this),
      ports_([this](const std::string& what) { fault(what); }),
      dos_(
          cpu_, files_, [this](const std::string& what) { fault(what); },
          [this](uint8_t status) {
              result_.status = status;
              running_ = false;
              cpu_.stop();
          }) {
    setLptBase(0, Lpt1Base);
    loops_.onRun([this](uint32_t iterations) { ports_.delayed(iterations); });
}

CpuPc::~CpuPc() = default;

// The base is kept twice: bios_ holds the table the program reads, ports_ decides which ports
// answer. Set only one, and the program would find a port that fails the run. The index must be 0
// to 3.
void CpuPc::setLptBase(unsigned index, uint16_t base) {
    bios_.setLptBase(index, base);
    ports_.setLptBase(index, base);
}

// The program reads memory, not bios_, so a change in bios_ shows only after this copy. It covers
// linear 400h to 4FFh.
void CpuPc::writeBiosData() {
    uint8_t area[0x100];
    for (unsigned offset = 0; offset < sizeof area; ++offset) area[offset] = bios_.byte(uint16_t(offset));
    cpu_.writeBlock(BiosDataLinear, area, sizeof area);
}

RunResult CpuPc::run(const std::vector<uint8_t>& executable) {
    result_ = {};
    if (ranProgram_) {
        result_.failure = "this PC has run a program already";
        return result_;
    }
    MzExecutable program;
    if (!parseMz(executable, program, result_.failure)) return result_;

    const pc::CommandTail tail(words_);
    uint8_t pspTail[0x80];
    // pspByte takes offsets within the PSP, so the 128 bytes run from 80h to FFh, its second half.
    for (unsigned i = 0; i < sizeof pspTail; ++i) pspTail[i] = tail.pspByte(uint8_t(0x80 + i));
    if (!loadProgram(cpu_, program, pspTail, DefaultPspSegment, loaded_, result_.failure)) return result_;
    // Set only after a successful load, so a refused executable leaves this PC free to run
    // another.
    ranProgram_ = true;
    // Needs the load segment that loadProgram has just filled in: segment 1010h gives linear
    // 10100h.
    loops_.setSites(CountingLoopWatch::findSites(program.module, uint32_t(loaded_.loadSegment) * 16));
    writeBiosData();
    setVideoMode(videoMode_);  // a DOS prompt's screen: blank

    // Must precede cpu_.run, because the interrupt and port callbacks do nothing while this is
    // false.
    running_ = true;
    const std::string error = cpu_.run(loaded_.cs, loaded_.ip);
    // A failure that fault() recorded is more exact than the processor's own error, so it is kept;
    // a missing status counts only when neither is there.
    if (result_.failure.empty() && !error.empty()) result_.failure = "the processor stopped: " + error;
    if (result_.failure.empty() && !result_.status) result_.failure = "the program stopped without terminating";
    running_ = false;
    return result_;
}

void CpuPc::fault(const std::string& what) {
    if (!result_.failure.empty()) return;  // the first one tells
    result_.failure = what + " (at " + hexWord(uint16_t(cpu_.reg(Reg::CS))) + ":" + hexWord(cpu_.ipOffset()) +
                      ", instruction " + std::to_string(cpu_.instructions()) + ")";
    running_ = false;
    cpu_.stop();
}

void CpuPc::noteService(const std::string& name) {
    // The names serve as a space-separated list, and the substring search keeps each one to its
    // first use.
    if (otherServices_.find(name) == std::string::npos) otherServices_ += otherServices_.empty() ? name : " " + name;
}

void CpuPc::interrupt(uint8_t number) {
    if (!running_) return;  // an instruction Unicorn ran again after the stop
    switch (number) {
    case 0x21: return dos_.interrupt21();
    case 0x10: return interrupt10();
    case 0x2F: return interrupt2F();
    default: fault("int " + hexText(number, 2) + ", which this PC does not imitate");
    }
}

void CpuPc::interrupt10() {
    const uint8_t function = uint8_t(cpu_.reg(Reg::AX) >> 8);
    const std::string name = "int10h/" + hexText(function, 2);
    noteService(name);
    switch (function) {
    case 0x00: return setVideoMode(uint8_t(cpu_.reg(Reg::AX)));
    case 0x01:
        cursorStart_ = uint8_t(cpu_.reg(Reg::CX) >> 8);
        cursorEnd_ = uint8_t(cpu_.reg(Reg::CX));
        return;
    case 0x0F:
        // Columns go to AH and the mode to AL: 80 columns in mode 3 give 5003h.
        cpu_.setReg(Reg::AX, uint16_t(bios_.word(pc::BiosData::ScreenColumns) << 8) | videoMode_);
        cpu_.setReg(Reg::BX, cpu_.reg(Reg::BX) & 0x00FF);  // page 0
        return;
    default: fault(name + ", which this PC does not imitate");
    }
}

void CpuPc::interrupt2F() {
    if (cpu_.reg(Reg::AX) != 0x1680)
        return fault("int 2Fh AX = " + hexWord(uint16_t(cpu_.reg(Reg::AX))) + ", which this PC does not imitate");
    noteService("int2Fh/1680h");
    cpu_.setReg(Reg::AX, 0);  // the slice was given up
    // Counts as a fruitless wait, so a program that only gives up its time slice still meets the
    // key wait limit.
    dos_.keyWait();
}

// Bit 7 asks to keep the screen's contents and is not part of the mode: 83h sets mode 3 and
// returns before the memory is cleared.
void CpuPc::setVideoMode(uint8_t mode) {
    videoMode_ = mode & 0x7F;
    bios_.setVideoMode(videoMode_);
    const bool narrow = videoMode_ <= 1 || videoMode_ == 4 || videoMode_ == 5;
    bios_.setScreen({uint16_t(narrow ? 40 : 80), 25});
    writeBiosData();
    cursorStart_ = 6;
    cursorEnd_ = 7;
    if (mode & 0x80) return;
    const uint32_t base = videoMode_ == 7 ? 0xB0000 : 0xB8000;
    // Each cell is a space (20h) with attribute 07h, the attribute in the high byte.
    for (uint32_t offset = 0; offset < VideoSegmentBytes; offset += 2) cpu_.writeWord(base + offset, 0x0720);
}

uint16_t CpuPc::videoCell(uint16_t segment, uint16_t offset) const {
    return cpu_.readWord(uint32_t(segment) * 16 + offset);
}

uint32_t CpuPc::portIn(uint16_t port, int size) {
    if (!running_) return 0xFF;
    return ports_.in(port, size, cpu_.instructions(), cpu_.flag(InterruptFlag));
}

void CpuPc::portOut(uint16_t port, int size, uint32_t value) {
    // An access after the stop must not reach the tally or a device.
    if (!running_) return;
    ports_.out(port, size, uint8_t(value), cpu_.instructions(), cpu_.flag(InterruptFlag));
}

void CpuPc::instruction(uint32_t linear) {
    // With a limit of 10000 the fault comes when the count reads 10001.
    if (cpu_.instructions() > instructionLimit_)
        return fault("the program ran more than " + std::to_string(instructionLimit_) + " instructions");
    loops_.instruction(linear, [this](bool wide) { return cpu_.reg(wide ? Reg::ECX : Reg::CX); });
}

}  // namespace quil::dos_cpu
