#pragma once
// A choice field of the setup menu: a setting shown as the list of all its
// texts, code 0 first, with the text of the current code highlighted.
#include <stdint.h>

namespace quil {

class Console;

struct ChoiceField {
    uint8_t column;
    uint8_t row;
    uint8_t* setting;          // the setting byte that the field shows and changes
    const char* const* texts;  // one per code, in code order
    uint8_t count;             // number of codes
};

// Draws all texts from the field's position, single blanks between them.
void drawChoiceField(Console& console, const ChoiceField& field);

// The setting goes to the next code, the last (or one out of range) to 0.
void nextCode(const ChoiceField& field);

// The setting goes to the previous code, 0 (or one out of range) to the last.
void previousCode(const ChoiceField& field);

}  // namespace quil
