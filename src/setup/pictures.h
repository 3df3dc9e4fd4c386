#pragma once
// The pictures of the wiring diagram, each in a colour and a mono variant.
#include <stdint.h>
#include "setup/diagram.h"

namespace quil {

// One emulated EPROM, 10 x 10 cells, with its labels; the connecting line
// meets its down arrow at cell 2 and its up arrow at cell 7 of the last row.
extern const Picture ChipPicture;
// The SELECT block, 9 x 2 cells, in three variants by the type of EPROM.
extern const Picture SelectPicture32Pin;  // 27040, 27020, 27010
extern const Picture SelectPicture27512;
extern const Picture SelectPicture28Pin;  // 27256, 27128, 2764
// The arrow in front of each chip, 2 x 1 cells.
extern const Picture ArrowPicture;
// The parallel port, 10 x 4 cells.
extern const Picture PortPicture;

// The SELECT variant drawn for a RomType code.
const Picture& selectPictureFor(uint8_t romType);

}  // namespace quil
