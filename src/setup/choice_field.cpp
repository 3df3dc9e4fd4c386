/*
 * Shows a setting as a row of texts and steps its byte cyclically; stepping redraws nothing, so
 * the caller must draw again.
 */
#include "setup/choice_field.h"

#include "console/console.h"

namespace quil {

void drawChoiceField(Console& console, const ChoiceField& field) {
    console.setCursor(field.column, field.row);
    for (uint8_t code = 0; code < field.count; ++code) {
        console.selectColour(code == *field.setting ? ColourChosen : ColourNormal);
        for (const char* text = field.texts[code]; *text != '\0'; ++text) console.putChar(uint8_t(*text));
        if (code + 1 < field.count) {
            // Leaves the highlight first, so the separating blank is not drawn in the chosen
            // colour.
            console.selectColour(ColourNormal);
            console.putChar(' ');
        }
    }
}

void nextCode(const ChoiceField& field) {
    const uint8_t next = uint8_t(*field.setting + 1);
    *field.setting = next < field.count ? next : 0;
}

void previousCode(const ChoiceField& field) {
    // With count 3, 2 gives 1, while 0 and 7 both give 2.
    const uint8_t value = *field.setting;
    *field.setting = (value == 0 || value >= field.count) ? uint8_t(field.count - 1) : uint8_t(value - 1);
}

}  // namespace quil
