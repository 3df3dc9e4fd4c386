#pragma once
// Flags that one subsystem sets and another reads during a run.

namespace quil {

struct RunFlags {
    bool menuShown = false;     // the setup menu has been entered during this run
    bool editorActive = false;  // the editor is running: the menu keeps the screen open,
                                // the download prints progress digits
};

}  // namespace quil
