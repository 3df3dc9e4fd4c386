#include "store/cache_file.h"

#include "store/dos_messages.h"
#include "store/file_layer.h"
#include "store/geometry.h"
#include "store/page_buffer.h"

namespace quil {

namespace {

constexpr char CacheFileName[] = "QUIL.BIN";

constexpr ConsoleText OpeningCacheFile = "Opening cache file...`~";
constexpr ConsoleText CreatingCacheFile = "Creating cache file...`~";
constexpr ConsoleText ClosingCacheFile = "Closing cache file...`~";

uint8_t fillByteFor(uint8_t cacheMode) { return cacheMode == CacheNew00 ? 0x00 : 0xFF; }

}  // namespace

CacheFile::CacheFile(Machine& machine, ConsoleOutput& console, ExitPath& exit, FileLayer& files,
                     const ImageGeometry& geometry, const SetupState& setups, PageBuffer& pages)
    : machine_(machine),
      console_(console),
      exit_(exit),
      files_(files),
      geometry_(geometry),
      setups_(setups),
      pages_(pages) {
    exit_.addCloseStep(*this);
}

// Keeps an existing QUIL.BIN of exactly imageSize bytes; any other (or none)
// is created afresh with the fill byte, without the "Creating" line.
void CacheFile::openCacheFile() {
    console_.printText(OpeningCacheFile);
    if (files_.openFile(CacheFileName) == OpenResult::NotFound || !lengthMatches()) {
        fillAndReopen();
        return;
    }
    reopenForPages();
}

// The file must end right after its byte at imageSize - 1: one byte there,
// and none after it.
bool CacheFile::lengthMatches() {
    DosAnswer answer = machine_.dosSeek(files_.handle(), geometry_.imageSize() - 1);
    if (answer.failed) fail(answer.value);
    uint8_t byte;
    if (!files_.readFileByte(byte)) return false;  // shorter; the layer has closed it
    if (files_.readFileByte(byte)) {               // longer
        files_.closeFile();
        return false;
    }
    return true;  // the layer has closed it at its end
}

void CacheFile::createCacheFile() {
    console_.printText(CreatingCacheFile);
    fillAndReopen();
}

void CacheFile::fillAndReopen() {
    files_.createFile(CacheFileName);
    uint8_t* buffer = files_.fileBuffer();
    uint8_t fill = fillByteFor(setups_.liveSetup.cacheMode);
    for (uint16_t i = 0; i < FileBufferSize; ++i) buffer[i] = fill;
    uint32_t blocks = geometry_.imageSize() / FileBufferSize;
    for (uint32_t i = 0; i < blocks; ++i) files_.writeWholeBuffer();
    files_.closeWrittenFile();
    reopenForPages();
}

void CacheFile::reopenForPages() {
    DosAnswer answer = machine_.dosOpen(CacheFileName, DosAccessReadWrite);
    if (answer.failed) fail(answer.value);
    handle_ = answer.value;
    pages_.attach(handle_);
    cacheOpen_ = true;
}

void CacheFile::closeCacheFile() {
    console_.printText(ClosingCacheFile);
    pages_.flushPages();
    if (!cacheOpen_) return;
    machine_.dosClose(handle_);
    cacheOpen_ = false;
}

// The end of a failed run: the handle is closed and the pages still dirty
// in the slots are dropped, so the file keeps only what was written back.
void CacheFile::abandonCacheFile() {
    if (!cacheOpen_) return;
    machine_.dosClose(handle_);
    cacheOpen_ = false;
    pages_.emptySlots();
}

// Every failure of the cache file's own DOS calls is reported under
// "CACHE FILE ".
void CacheFile::fail(uint16_t code) { failOnDosError(exit_, PrefixCacheFile, code); }

}  // namespace quil
