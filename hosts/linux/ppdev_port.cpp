/*
 * Drives one parallel port through the kernel's ppdev device. Nothing is opened at construction:
 * the first data write or status read opens and claims the device through ready(). The first
 * failure is reported and makes the port unusable for good, after which writes do nothing and
 * reads give UnusableStatus. System calls go through PpdevSystem, so another implementation can
 * stand in for the kernel.
 */
#include "linux/ppdev_port.h"

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/ppdev.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quil::host {

namespace {

class RealPpdevSystem final : public PpdevSystem {
public:
    int open(const char* path, int flags) override { return ::open(path, flags); }
    int ioctl(int descriptor, unsigned long request, void* argument) override {
        return ::ioctl(descriptor, request, argument);
    }
    int close(int descriptor) override { return ::close(descriptor); }
};

}  // namespace

PpdevSystem& PpdevSystem::real() {
    static RealPpdevSystem system;
    return system;
}

PpdevPort::PpdevPort(std::string devicePath, std::string portName, Report report, PpdevSystem& system)
    : system_(system), devicePath_(std::move(devicePath)), portName_(std::move(portName)), report_(std::move(report)) {}

PpdevPort::~PpdevPort() { release(); }

void PpdevPort::writeData(uint8_t value) {
    // Kept even when the port cannot be used.
    lastData_ = value;
    if (!ready()) return;
    unsigned char data = value;
    if (system_.ioctl(descriptor_, PPWDATA, &data) != 0) fail("cannot write to", errno);
}

uint8_t PpdevPort::readStatus() {
    if (!ready()) return UnusableStatus;
    unsigned char status = 0;
    if (system_.ioctl(descriptor_, PPRSTATUS, &status) != 0) {
        fail("cannot read the status of", errno);
        return UnusableStatus;
    }
    return status;
}

// May be called repeatedly: descriptor_ is cleared before the system calls, so a further call
// returns at once. A claimed port goes back to Closed, not Unusable, and the next access would
// open and claim it again.
void PpdevPort::release() {
    int descriptor = descriptor_;
    if (descriptor < 0) return;
    descriptor_ = -1;
    if (state_ == State::Claimed) {
        system_.ioctl(descriptor, PPRELEASE, nullptr);
        state_ = State::Closed;
    }
    system_.close(descriptor);
}

bool PpdevPort::ready() {
    if (state_ == State::Claimed) return true;
    if (state_ == State::Unusable) return false;
    int descriptor = system_.open(devicePath_.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0) {
        fail("cannot open", errno);
        return false;
    }
    // Stored before claiming, so that fail() can close it through release(); as the state is not
    // yet Claimed, no PPRELEASE is sent.
    descriptor_ = descriptor;
    if (system_.ioctl(descriptor, PPCLAIM, nullptr) != 0) {
        fail("cannot claim", errno);
        return false;
    }
    state_ = State::Claimed;
    return true;
}

// Reports the failure once and gives the device up for the rest of the run.
void PpdevPort::fail(const char* what, int error) {
    // `error` was passed by value, so the calls made in release() cannot change the errno
    // reported.
    release();
    state_ = State::Unusable;
    std::string line = "quil: " + std::string(what) + " " + devicePath_ + " (" + portName_ + "): " + strerror(error);
    if (error == EACCES || error == EPERM) line += permissionAdvice();
    if (report_) report_(line);
}

std::string PpdevPort::permissionAdvice() const {
    struct stat info;
    // No advice for group 0, as nobody should be told to join root's group, nor below for a group
    // without a name.
    if (stat(devicePath_.c_str(), &info) != 0 || info.st_gid == 0) return "";
    const group* owner = getgrgid(info.st_gid);
    if (owner == nullptr) return "";
    return std::string("; the port is open to group ") + owner->gr_name + ": add your user to it (usermod -aG " +
           owner->gr_name + " USER) and log in again";
}

}  // namespace quil::host
