// The lead-in block pulses and passes of every ROM type. The 27010 row is
// chosen when the program is built (one build per variant of the emulator's
// 27010 wiring); the build passes it as QUIL_27010_PULSES/QUIL_27010_PASSES
// and defaults to the standard row.
#include "link/emulator_link.h"

#ifndef QUIL_27010_PULSES
#define QUIL_27010_PULSES 12
#endif
#ifndef QUIL_27010_PASSES
#define QUIL_27010_PASSES 1
#endif

static_assert((QUIL_27010_PASSES == 1 && (QUIL_27010_PULSES == 12 || QUIL_27010_PULSES == 8 || QUIL_27010_PULSES == 4 ||
                                          QUIL_27010_PULSES == 0)) ||
                  (QUIL_27010_PASSES == 4 && QUIL_27010_PULSES == 0),
              "the 27010 row is 12/1, 8/1, 4/1, 0/1 or 0/4");

namespace quil {

extern const DownloadRow DownloadTable[RomTypeCount] = {
    {0, 1},                                  // 27040
    {0, 2},                                  // 27020
    {QUIL_27010_PULSES, QUIL_27010_PASSES},  // 27010
    {14, 1},                                 // 27512
    {15, 1},                                 // 27256
    {15, 1},                                 // 27128 (and its step pulses)
    {15, 2},                                 // 2764 (and its step pulses)
};

}  // namespace quil
