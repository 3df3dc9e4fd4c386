#pragma once
// One parallel port through Linux ppdev (/dev/parportN): the data register
// written with PPWDATA, the status register read with PPRSTATUS (which gives
// it as the PC reads it, bit 7 being BUSY inverted).
//
// The device is opened and claimed on first use, so that a run that never
// touches the port never asks for it. When it cannot be opened or claimed,
// one line on the report says why (for a permission problem, which group
// grants access) and the port stays unusable for the run: writes go nowhere
// and the status reads a constant 0xFF, as an open bus does, so the
// emulator's handshake fails as it would with nothing attached. A copy of
// the last data byte written is kept for reads of the data register.
#include <stdint.h>

#include <functional>
#include <string>

#include "pc/parallel_device.h"

namespace quil::host {

// The system calls a ppdev port makes, so that tests can stand in for the
// device. The real ones are open(2), ioctl(2) and close(2), answering as
// they do (-1 and errno on failure).
class PpdevSystem {
public:
    virtual int open(const char* path, int flags) = 0;
    virtual int ioctl(int descriptor, unsigned long request, void* argument) = 0;
    virtual int close(int descriptor) = 0;
    static PpdevSystem& real();

protected:
    ~PpdevSystem() = default;
};

class PpdevPort final : public pc::ParallelDevice {
public:
    using Report = std::function<void(const std::string&)>;
    static constexpr uint8_t UnusableStatus = 0xFF;

    // `devicePath` is the node, `portName` how the program calls the port
    // ("LPT1"), `report` where the explanation of a failure goes.
    PpdevPort(std::string devicePath, std::string portName, Report report, PpdevSystem& system = PpdevSystem::real());
    ~PpdevPort();
    PpdevPort(const PpdevPort&) = delete;
    PpdevPort& operator=(const PpdevPort&) = delete;

    void writeData(uint8_t value);
    uint8_t readStatus();
    void dataWritten(uint8_t value) override { writeData(value); }
    uint8_t status() override { return readStatus(); }
    uint8_t lastData() const { return lastData_; }
    bool unusable() const { return state_ == State::Unusable; }

    // Releases the port and closes the device; the next use claims it
    // again. Only ioctl and close: safe to call from a signal handler.
    void release();

private:
    enum class State : uint8_t { Closed, Claimed, Unusable };

    bool ready();
    void fail(const char* what, int error);
    std::string permissionAdvice() const;

    PpdevSystem& system_;
    std::string devicePath_;
    std::string portName_;
    Report report_;
    volatile int descriptor_ = -1;
    volatile State state_ = State::Closed;
    uint8_t lastData_ = 0;
};

}  // namespace quil::host
