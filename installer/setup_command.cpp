/*
 * Cuts the setup command at its last dot into file and arguments, and finds out whether extracted
 * files lay in sub-folders.
 */
#include "setup_command.h"

#include "path_text.h"

SetupCommand splitSetupCommand(const std::string& command) {
    SetupCommand result;
    if (command.empty()) return result;
    result.file = command;
    const std::size_t dot = command.rfind('.');
    if (dot == std::string::npos) {
        result.kind = SetupKind::Program;
        return result;
    }
    const std::string tail = command.substr(dot);
    if (startsWithNoCase(tail, ".inf")) {
        result.kind = SetupKind::Inf;
        return result;
    }
    result.kind = SetupKind::Program;
    if (tail.size() >= 4 && startsWithNoCase(tail, ".exe")) {
        // For "setup.exe /s" the dot is at 5 and end is 9; the blank at 9 is skipped and "/s" is
        // taken from 10.
        const std::size_t end = dot + 4;
        result.file = command.substr(0, end);
        if (end + 1 < command.size()) result.parameters = command.substr(end + 1);
    }
    return result;
}

bool anyInSubfolder(const std::vector<std::string>& paths, const std::string& destination) {
    for (const auto& path : paths) {
        if (!startsWithNoCase(path, destination)) continue;
        // The destination's own backslashes must not count, so only the text behind it is
        // searched.
        const std::string below = path.substr(destination.size());
        if (findLastBackslash(below) != std::string::npos) return true;
    }
    return false;
}
