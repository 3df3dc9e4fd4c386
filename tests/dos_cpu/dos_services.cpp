/*
 * Answers int 21h from the processor's registers and memory. interrupt21() picks the service by
 * AH; file services take their arguments from the registers, call files_ and return through
 * answer(). Console bytes, the instruction count at each of them and the functions used are kept
 * for the caller to read after the run. Whatever is not imitated goes to fail_, and the handler
 * then returns without an answer to the program.
 */
#include "dos_services.h"

#include <vector>

#include "hex_text.h"

namespace quil::dos_cpu {

namespace {

constexpr size_t NameLimit = 128;  // DOS path names are shorter

}  // namespace

DosServices::DosServices(RealModeCpu& cpu, pc::DosFiles& files, std::function<void(const std::string&)> fail,
                         std::function<void(uint8_t)> terminate)
    : cpu_(cpu), files_(files), fail_(std::move(fail)), terminate_(std::move(terminate)) {}

// Real-mode addressing: 1234h:0010h is 12340h + 10h = 12350h.
uint32_t DosServices::linear(Reg segment, Reg offset) const { return cpu_.reg(segment) * 16 + cpu_.reg(offset); }

// Follows the DOS convention: carry clear means AX holds the result, carry set means it holds an
// error code.
void DosServices::answer(const DosAnswer& result) {
    cpu_.setReg(Reg::AX, result.value);
    cpu_.setFlag(CarryFlag, result.failed);
}

std::string DosServices::nameAt(uint16_t segment, uint16_t offset) {
    std::string name;
    for (size_t i = 0; i < NameLimit; ++i) {
        // The cast wraps the offset within the segment, as a 16-bit register would: after FFFFh
        // comes 0000h, not the next segment.
        const uint8_t byte = cpu_.readByte(uint32_t(segment) * 16 + uint16_t(offset + i));
        if (byte == 0) return name;
        name.push_back(char(byte));
    }
    fail_("a file name of more than 128 bytes without its 0");
    return name;
}

// On false the run has already failed, so the caller must return without touching files_.
bool DosServices::fileHandle(uint16_t handle) {
    if (handle >= pc::DosFiles::FirstHandle) return true;
    fail_("a file service on standard handle " + std::to_string(handle));
    return false;
}

void DosServices::keyWait() {
    // The count starts again only when directConsole() hands out a key, so 100000 waits in a row
    // pass and the next one fails.
    if (++keyWaits_ > KeyWaitLimit) fail_("the program waits for a key and none is left");
}

void DosServices::interrupt21() {
    const uint8_t function = uint8_t(cpu_.reg(Reg::AX) >> 8);
    // Holds raw AH bytes, not text: function 3Dh is stored as the character "=".
    if (functionsUsed_.find(char(function)) == std::string::npos) functionsUsed_.push_back(char(function));
    switch (function) {
    case 0x02:
        output(uint8_t(cpu_.reg(Reg::DX)));
        cpu_.setReg(Reg::AX, (cpu_.reg(Reg::AX) & 0xFF00) | (cpu_.reg(Reg::DX) & 0xFF));
        return;
    case 0x06: return directConsole();
    case 0x3C:
        return answer(files_.create(nameAt(uint16_t(cpu_.reg(Reg::DS)), uint16_t(cpu_.reg(Reg::DX))).c_str(),
                                    uint16_t(cpu_.reg(Reg::CX))));
    case 0x3D:
        return answer(files_.open(nameAt(uint16_t(cpu_.reg(Reg::DS)), uint16_t(cpu_.reg(Reg::DX))).c_str(),
                                  uint8_t(cpu_.reg(Reg::AX))));
    case 0x3E:
        if (fileHandle(uint16_t(cpu_.reg(Reg::BX)))) answer(files_.close(uint16_t(cpu_.reg(Reg::BX))));
        return;
    case 0x3F: return read();
    case 0x40: return write();
    case 0x42: return seek();
    case 0x4C: return terminate_(uint8_t(cpu_.reg(Reg::AX)));
    default: fail_("int 21h function " + hexText(function, 2) + ", which this PC does not imitate");
    }
}

void DosServices::output(uint8_t character) {
    console_.push_back(char(character));
    consoleInstructions_.push_back(cpu_.instructions());
}

void DosServices::directConsole() {
    const uint8_t dl = uint8_t(cpu_.reg(Reg::DX));
    // DL = FFh asks for a key; any other value is a character to write.
    if (dl != 0xFF) {
        output(dl);
        cpu_.setReg(Reg::AX, (cpu_.reg(Reg::AX) & 0xFF00) | dl);
        return;
    }
    if (keys_.empty()) {
        keyWait();
        // The zero flag tells the program whether a key came: set with AL = 0 for none, clear with
        // the key in AL.
        cpu_.setFlag(ZeroFlag, true);
        cpu_.setReg(Reg::AX, cpu_.reg(Reg::AX) & 0xFF00);
        return;
    }
    keyWaits_ = 0;
    cpu_.setFlag(ZeroFlag, false);
    cpu_.setReg(Reg::AX, (cpu_.reg(Reg::AX) & 0xFF00) | keys_.front());
    keys_.pop_front();
}

void DosServices::read() {
    const uint16_t handle = uint16_t(cpu_.reg(Reg::BX)), count = uint16_t(cpu_.reg(Reg::CX));
    if (!fileHandle(handle)) return;
    // The end of the segment itself is allowed: DX = FF00h with a count of 100h gives 10000h and
    // passes, a count of 101h fails.
    if (cpu_.reg(Reg::DX) + count > 0x10000) return fail_("a read that passes the end of its segment");
    std::vector<uint8_t> buffer(count);
    const DosAnswer result = files_.read(handle, buffer.data(), count);
    // Copies only as many bytes as the answer reports, so after a short read the rest of the
    // program's buffer keeps its contents.
    if (!result.failed) cpu_.writeBlock(linear(Reg::DS, Reg::DX), buffer.data(), result.value);
    answer(result);
}

void DosServices::write() {
    const uint16_t handle = uint16_t(cpu_.reg(Reg::BX)), count = uint16_t(cpu_.reg(Reg::CX));
    if (!fileHandle(handle)) return;
    if (cpu_.reg(Reg::DX) + count > 0x10000) return fail_("a write that passes the end of its segment");
    std::vector<uint8_t> buffer(count);
    cpu_.readBlock(linear(Reg::DS, Reg::DX), buffer.data(), count);
    answer(files_.write(handle, buffer.data(), count));
}

void DosServices::seek() {
    const uint8_t origin = uint8_t(cpu_.reg(Reg::AX));
    if (origin != 0) return fail_("a seek from origin " + std::to_string(origin) + ", not from the start");
    const uint16_t handle = uint16_t(cpu_.reg(Reg::BX));
    if (!fileHandle(handle)) return;
    // CX is the high half: CX = 1 and DX = 2 seek to 10002h.
    const uint32_t offset = (cpu_.reg(Reg::CX) << 16) | cpu_.reg(Reg::DX);
    const DosAnswer result = files_.seek(handle, offset);
    answer(result);
    // DX:AX is the new position, which a seek from the start makes the offset.
    if (!result.failed) cpu_.setReg(Reg::DX, offset >> 16);
}

}  // namespace quil::dos_cpu
