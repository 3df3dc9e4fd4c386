#include "shell/editor_services.h"

#include "console/console.h"
#include "link/emulator_link.h"
#include "setup/setup_file.h"
#include "setup/setup_menu.h"
#include "store/cache_file.h"
#include "store/geometry.h"

namespace quil {

ImageAddress EditorServices::imageSize() const { return geometry_.imageSize(); }

bool EditorServices::downloadImage() { return link_.downloadImage(); }

// The menu clears the open screen and leaves it open.
bool EditorServices::changeSetup() {
    setupBackup_ = setups_.block;
    if (menu_.setupMenu() == MenuResult::Accepted) {
        takeNewSetup();
        return true;
    }
    putSetupBack();
    return false;
}

// Nothing is written; the cache file stays as it was, and the image size is
// again that of the open cache file.
void EditorServices::putSetupBack() {
    setups_.block = setupBackup_;
    setups_.selectStoredSetup();
    geometry_.computeGeometry();
}

// The status lines of the save and the reopening go to the DOS screen. A
// cache file of another length is made afresh, so a new image size discards
// the image.
void EditorServices::takeNewSetup() {
    console_.closeScreen();
    setupFile_.saveSetupFile();
    cache_.closeCacheFile();
    cache_.openCacheFile();
}

}  // namespace quil
