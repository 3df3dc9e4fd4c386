#pragma once
// The messages for DOS error codes, as the file error report prints them.
#include <stdint.h>
#include "console/console_text.h"

namespace quil {

// The message for a DOS error code: its low 8 bits are looked up, and a
// code that is not listed reads as code 0, "Insufficient disk space" (the
// layer's own code for a short write). Each message ends with its new line.
ConsoleText dosErrorMessage(uint16_t code);

}  // namespace quil
