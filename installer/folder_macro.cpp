/*
 * Replaces a leading macro in a destination with a real folder, so "%Desktop%\Tools" becomes the
 * desktop folder plus "\Tools". Folders come from the caller's lookup functions. The result tells
 * whether a separate subfolder was named, not whether a macro was expanded.
 */
#include "folder_macro.h"

#include "path_text.h"

namespace {

std::string callOrEmpty(const std::function<std::string()>& lookup) { return lookup ? lookup() : std::string(); }

std::string macroFolder(const std::string& name, const FolderLookup& lookup) {
    if (name == "Desktop") return callOrEmpty(lookup.desktop);
    if (name == "MyDocuments") return callOrEmpty(lookup.myDocuments);
    if (name == "SystemDir") return callOrEmpty(lookup.systemFolder);
    if (name == "WinDir") return callOrEmpty(lookup.windowsFolder);
    if (name == "temp") return callOrEmpty(lookup.tempFolder);
    if (name == "ProgramFiles") {
        // The Windows folder's drive root.
        const std::string windows = callOrEmpty(lookup.windowsFolder);
        return windows.size() >= 3 ? windows.substr(0, 3) + "Program Files" : std::string();
    }
    return {};  // an unknown macro leaves only the text behind it
}

}  // namespace

bool expandDestinationMacro(std::string& out, const std::string& headerDestination, bool deleteAfter,
                            const std::string& archivePath, const FolderLookup& lookup) {
    if (headerDestination.empty()) return false;
    // The search skips the first character, so "%temp%" gives close 5 and a name of 4 characters.
    const std::size_t close = headerDestination.size() > 1 ? headerDestination.find('%', 1) : std::string::npos;
    if (headerDestination[0] != '%' || close == std::string::npos) {
        out = headerDestination;
        return false;
    }
    const std::string name = headerDestination.substr(1, close - 1);
    std::string folder = macroFolder(name, lookup);
    // The text behind the macro brings its own '\', so "C:\Temp\" must lose its own first.
    removeTrailingBackslash(folder);
    out = folder + headerDestination.substr(close + 1);
    // With "D:\a.exe" as archive, "C:\Temp" becomes "C:\Temp\~a.exe".
    if (name == "temp" && close + 1 == headerDestination.size() && deleteAfter) {
        std::string archiveFile;
        splitPath(archivePath, nullptr, &archiveFile);
        out += "\\~" + archiveFile;
        return true;
    }
    return false;
}
