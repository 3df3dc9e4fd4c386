#pragma once
// The wiring diagram of the setup menu, drawn from small picture programs.
#include <stdint.h>
#include "base/setup_record.h"

namespace quil {

class Console;
class ImageGeometry;

// A picture: two programs, the colour and the mono variant. Program bytes:
// 0 next row, 1 c colour c, 2 l label l, 3 end, 4-255 a character.
struct Picture {
    const uint8_t* colour;
    const uint8_t* mono;
};

class SetupDiagram {
public:
    SetupDiagram(Console& console, const SetupState& setups, const ImageGeometry& geometry)
        : console_(console), setups_(setups), geometry_(geometry) {}

    void drawPicture(const Picture& picture, uint8_t column, uint8_t row, uint8_t chipIndex);
    void drawDiagram();

private:
    void insertLabel(uint8_t label, uint8_t chipIndex);
    void eraseRightOfChips(uint8_t chipCount);
    void drawConnectingLine(uint8_t chipCount);

    Console& console_;
    const SetupState& setups_;
    const ImageGeometry& geometry_;
};

}  // namespace quil
