#pragma once
// Image geometry: the size of one emulated EPROM by RomType and of the whole
// image by SetSplit.
#include <stdint.h>
#include "base/setup_record.h"

namespace quil {

class ImageGeometry {
public:
    explicit ImageGeometry(const SetupState& setups) : setups_(setups) {}

    // Sets chipSize and imageSize from RomType and SetSplit of liveSetup.
    void computeGeometry();

    uint32_t chipSize() const { return chipSize_; }
    uint32_t imageSize() const { return imageSize_; }
    // Number of emulated chips of the live SetSplit (1, 2 or 4).
    uint8_t chipCount() const;

private:
    const SetupState& setups_;
    uint32_t chipSize_ = 0;
    uint32_t imageSize_ = 0;
};

}  // namespace quil
