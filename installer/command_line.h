// The installer's command line: switches /D, /E:command, /H, /N, /O and an optional
// cabinet path with an optional destination folder.
#pragma once

#include <functional>
#include <string>

#include "payload_header.h"

// How the parser asks about the file system (SearchPathA and GetFileAttributesA on Windows).
struct PathLookup {
    // The full path of the existing file (not a folder) that `name` names, or empty.
    std::function<std::string(const std::string& name)> findFile;
    std::function<bool(const std::string& path)> isFolder;
};

// Applies the switches of `line` (the text behind the program name) to `settings` and gives
// the archive path, empty for self-extraction. Returns false when the program is to end:
// a named archive that is no existing file, or an /E: command too long for its field.
bool parseCommandLine(const std::string& line, PayloadHeader& settings, std::string& archivePath,
                      const PathLookup& lookup);
