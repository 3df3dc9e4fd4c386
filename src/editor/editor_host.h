#pragma once
// What the editor needs from the rest of the program besides the console
// and the image bytes: the image's size and numbering, and the two
// commands that reach beyond the image.
#include <stdint.h>
#include "base/setup_record.h"

namespace quil {

class EditorHost {
public:
    // The editor is about to take the screen: from now on the setup menu
    // keeps the screen open and the download prints progress digits.
    virtual void enterEditor() = 0;
    // The size of the image in the open cache file.
    virtual ImageAddress imageSize() const = 0;
    // The setup in force; its FileType and Offset number the addresses shown.
    virtual const SetupRecord& liveSetup() const = 0;
    // Sends the image as it stands, the editor left on screen; false when
    // no emulator answered.
    virtual bool downloadImage() = 0;
    // Runs the setup menu over the open editor screen. Accepted (true): the
    // editor's screen is closed, the new setup saved and the cache file
    // reopened for its geometry. Cancelled (false): the setups and the
    // geometry are as they were, nothing is written.
    virtual bool changeSetup() = 0;

protected:
    ~EditorHost() = default;
};

}  // namespace quil
