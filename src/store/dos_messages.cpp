#include "store/dos_messages.h"

#include "base/exit_path.h"

namespace quil {

namespace {

struct DosMessage {
    uint8_t code;
    ConsoleText text;
};

// The first entry, code 0, also stands for every code not listed.
// clang-format off
constexpr DosMessage DosMessages[] = {
    {0, "Insufficient disk space`~"},
    {2, "File not found`~"},
    {3, "Path not found`~"},
    {4, "No handles available`~"},
    {5, "Access denied`~"},
    {6, "Invalid handle`~"},
    {12, "Invalid access code`~"},
};
// clang-format on

}  // namespace

ConsoleText dosErrorMessage(uint16_t code) {
    uint8_t low = uint8_t(code);
    for (const DosMessage& message : DosMessages) {
        if (message.code == low) return message.text;
    }
    return DosMessages[0].text;
}

void failOnDosError(ExitPath& exit, ConsoleText prefix, uint16_t code) { exit.failWith(prefix, dosErrorMessage(code)); }

}  // namespace quil
