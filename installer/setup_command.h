// The header's command: an .inf file installed through setupapi, or a program with its
// arguments, below the destination.
#pragma once

#include <string>
#include <vector>

enum class SetupKind { None, Inf, Program };

struct SetupCommand {
    SetupKind kind = SetupKind::None;
    std::string file;        // relative to the destination
    std::string parameters;  // a program's arguments; empty for none
};

// A command whose last '.' begins ".inf" is an INF file. Otherwise a last '.' followed by
// "exe" ends the file name, and the text from the second byte behind it is the arguments
// ("setup.exe /s"); any other command is a file name as a whole ("setup.exe /f:a.txt").
SetupCommand splitSetupCommand(const std::string& command);

// True when any of the extracted `paths` lay in a sub-folder of `destination` (ending in
// '\'): the clean-up then removes the folders that are left empty.
bool anyInSubfolder(const std::vector<std::string>& paths, const std::string& destination);
