#include "shell/exit_path.h"

#include "console/console.h"
#include "store/cache_file.h"
#include "store/file_layer.h"

namespace quil {

// Whatever the run left open is closed without writing anything more: the
// file layer's buffer is dropped and the cache file's dirty pages are lost.
void ExitPath::exitProgram(uint8_t status) {
    files_.closeFile();
    cache_.abandonCacheFile();
    console_.printText("`~");
    machine_.dosTerminate(status);
    // The terminate service never returns; the compiler cannot see that
    // through the virtual call.
    __builtin_unreachable();
}

}  // namespace quil
