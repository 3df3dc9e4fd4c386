#include "editor/editor.h"

#include "console/console.h"

namespace quil {

void Editor::runEditor() {
    // The full-screen image editor is not part of this version of QUIL.
    console_.printText("The editor (QUIL EDIT) is not built yet in this version of QUIL.`~");
}

}  // namespace quil
