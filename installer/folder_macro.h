// Folder macros at the start of a header's destination: %Desktop%, %MyDocuments%,
// %ProgramFiles%, %SystemDir%, %WinDir% and %temp%.
#pragma once

#include <functional>
#include <string>

// Where the macros' folders come from (the registry's shell folders and the system calls on
// Windows). Each gives the folder, with or without a trailing '\', or empty when unknown.
struct FolderLookup {
    std::function<std::string()> desktop;
    std::function<std::string()> myDocuments;
    std::function<std::string()> windowsFolder;
    std::function<std::string()> systemFolder;
    std::function<std::string()> tempFolder;
};

// Writes the header's destination to `out` with its macro expanded; writes nothing when the
// header's destination is empty. A destination of exactly "%temp%" with `deleteAfter` gets a
// folder of its own below the temporary folder, "~" and the archive's file name: the result
// is then true, and the run removes that folder when it ends.
bool expandDestinationMacro(std::string& out, const std::string& headerDestination, bool deleteAfter,
                            const std::string& archivePath, const FolderLookup& lookup);
