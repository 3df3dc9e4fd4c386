#include "store/dos_messages.h"

#include "console/console.h"
#include "shell/exit_path.h"
#include "store/file_layer.h"

namespace quil {

namespace {

struct DosMessage {
    uint8_t code;
    ConsoleText text;
};

// The first entry, code 0, also stands for every code not listed.
constexpr DosMessage DosMessages[] = {
    {0, "Insufficient disk space`~"},
    {2, "File not found`~"},
    {3, "Path not found`~"},
    {4, "No handles available`~"},
    {5, "Access denied`~"},
    {6, "Invalid handle`~"},
    {12, "Invalid access code`~"},
};

constexpr ConsoleText NewLine = "`~";

}  // namespace

ConsoleText dosErrorMessage(uint16_t code) {
    uint8_t low = uint8_t(code);
    for (const DosMessage& message : DosMessages) {
        if (message.code == low) return message.text;
    }
    return DosMessages[0].text;
}

void FileLayer::failWith(ConsoleText prefix, uint16_t code) {
    console_.printText(NewLine);
    console_.printText(prefix);
    reportFileError(code);
}

void FileLayer::reportFileError(uint16_t code) {
    console_.printError(false, dosErrorMessage(code));
    exit_.exitProgram(ExitFailure);
}

}  // namespace quil
