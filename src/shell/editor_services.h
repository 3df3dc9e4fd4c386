#pragma once
// The editor's way to the rest of the program: the geometry and setups,
// the emulator link, the setup menu, the setup file and the cache file.
#include <stdint.h>
#include "base/run_flags.h"
#include "base/setup_record.h"
#include "editor/editor_host.h"

namespace quil {

class Console;
class ImageGeometry;
class SetupMenu;
class SetupFile;
class CacheFile;
class EmulatorLink;

class EditorServices final : public EditorHost {
public:
    EditorServices(Console& console, ImageGeometry& geometry, SetupState& setups, RunFlags& flags, SetupMenu& menu,
                   SetupFile& setupFile, CacheFile& cache, EmulatorLink& link)
        : console_(console),
          geometry_(geometry),
          setups_(setups),
          flags_(flags),
          menu_(menu),
          setupFile_(setupFile),
          cache_(cache),
          link_(link) {}

    void enterEditor() override { flags_.editorActive = true; }
    ImageAddress imageSize() const override;
    const SetupRecord& liveSetup() const override { return setups_.liveSetup; }
    bool downloadImage() override;
    bool changeSetup() override;

private:
    void putSetupBack();
    void takeNewSetup();

    Console& console_;
    ImageGeometry& geometry_;
    SetupState& setups_;
    RunFlags& flags_;
    SetupMenu& menu_;
    SetupFile& setupFile_;
    CacheFile& cache_;
    EmulatorLink& link_;
    SetupBlock setupBackup_{};  // the 92-byte setup block before the setup menu ran
};

}  // namespace quil
