#pragma once
// The console as the parts under it see it: a text printed where the
// console prints at the moment (DOS output in line mode, the window cursor
// on the full screen), and the bell.
#include "base/console_text.h"

namespace quil {

class ConsoleOutput {
public:
    virtual void printText(ConsoleText text) = 0;
    virtual void beep() = 0;

protected:
    ~ConsoleOutput() = default;
};

}  // namespace quil
