#pragma once
// The report of a DOS file error: the prefix that names the failed
// operation, and the message for the DOS error code.
#include <stdint.h>
#include "base/console_text.h"

namespace quil {

class ExitPath;

// The prefixes that name the failed operation in a file error report.
inline constexpr ConsoleText PrefixInputFile = "INPUT FILE ~";
inline constexpr ConsoleText PrefixFileRead = "FILE READ ~";
inline constexpr ConsoleText PrefixOutputFile = "OUTPUT FILE ~";
inline constexpr ConsoleText PrefixFileWrite = "FILE WRITE ~";
inline constexpr ConsoleText PrefixCacheFile = "CACHE FILE ~";

// The store's own code for a short write (a full disk).
inline constexpr uint16_t ShortWriteCode = 0;

// The message for a DOS error code: its low 8 bits are looked up, and a
// code that is not listed reads as code 0, "Insufficient disk space" (the
// store's own code for a short write). Each message ends with its new line.
ConsoleText dosErrorMessage(uint16_t code);

// Reports the code under the prefix (a ConsoleText such as PrefixInputFile)
// and ends the run.
[[noreturn]] void failOnDosError(ExitPath& exit, ConsoleText prefix, uint16_t code);

}  // namespace quil
