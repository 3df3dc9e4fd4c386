#pragma once
// Code page 437 on the terminal: the PC's character set (pc/code_page_437.h)
// under the names the terminal side uses.
#include "pc/code_page_437.h"

namespace quil::host {

using pc::appendCp437Glyph;
using pc::appendUtf8;
using pc::Cp437ToUnicode;

}  // namespace quil::host
