#pragma once
// The cache file QUIL.BIN: exactly imageSize bytes, the image byte A at file
// offset A. Opened (its length checked) or created with the fill byte of
// CacheMode, then held open for the page slots.
#include <stdint.h>
#include "machine/machine.h"
#include "base/console_output.h"
#include "base/exit_path.h"
#include "base/setup_record.h"

namespace quil {

class FileLayer;
class ImageGeometry;
class PageBuffer;

class CacheFile final : public CloseStep {
public:
    // Registers abandonCacheFile as a close step of the exit path.
    CacheFile(Machine& machine, ConsoleOutput& console, ExitPath& exit, FileLayer& files, const ImageGeometry& geometry,
              const SetupState& setups, PageBuffer& pages);

    void openCacheFile();
    void createCacheFile();
    void closeCacheFile();
    void abandonCacheFile();
    bool cacheOpen() const { return cacheOpen_; }

    void closeAtExit() override { abandonCacheFile(); }

private:
    // From the creation on: create, fill with the byte of CacheMode, close,
    // then reopen for the page slots.
    void fillAndReopen();
    // True when the file layer's open file is exactly imageSize bytes long;
    // the file layer's file is closed either way.
    bool lengthMatches();
    void reopenForPages();
    [[noreturn]] void fail(uint16_t code);

    Machine& machine_;
    ConsoleOutput& console_;
    ExitPath& exit_;
    FileLayer& files_;
    const ImageGeometry& geometry_;
    const SetupState& setups_;
    PageBuffer& pages_;
    uint16_t handle_ = 0;
    bool cacheOpen_ = false;
};

}  // namespace quil
