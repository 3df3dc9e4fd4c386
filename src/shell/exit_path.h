#pragma once
// The one end of every run: closes the file layer's file, abandons the cache
// file without writing back its page slots, prints CR LF and terminates.
#include <stdint.h>
#include "machine/machine.h"

namespace quil {

class Console;
class FileLayer;
class CacheFile;

// Exit statuses: 0 for a run that did its job (a cancelled menu included),
// 1 after a fatal error or a failed download, so scripts can tell them apart.
inline constexpr uint8_t ExitSuccess = 0;
inline constexpr uint8_t ExitFailure = 1;

class ExitPath {
public:
    ExitPath(Machine& machine, Console& console, FileLayer& files, CacheFile& cache)
        : machine_(machine), console_(console), files_(files), cache_(cache) {}

    [[noreturn]] void exitProgram(uint8_t status);

private:
    Machine& machine_;
    Console& console_;
    FileLayer& files_;
    CacheFile& cache_;
};

}  // namespace quil
