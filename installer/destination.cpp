/*
 * Turns an entered destination into a folder path, adds or removes the archive's own folder, and
 * lists the folders on the way down. Relative entries are joined to the base by plain
 * concatenation, so the base must end with a backslash.
 */
#include "destination.h"

#include "path_text.h"

namespace {

// Characters that make an entered destination unusable; ':' stays allowed for drives.
constexpr const char* kForbidden = "\";*?<>|";

// Index of the byte behind the separator that ends the first `skip` parts of `path`.
std::size_t behindParts(const std::string& path, std::size_t from, int skip) {
    std::size_t i = from;
    while (skip > 0 && i < path.size()) {
        // The backslash value can also be the second byte of a Shift-JIS character, which is no
        // separator.
        if (path[i] == '\\' && !isTrailByte(path, i)) --skip;
        ++i;
    }
    return skip == 0 ? i : std::string::npos;
}

}  // namespace

std::string archiveNameOf(const std::string& archivePath) {
    std::string name;
    splitPath(archivePath, nullptr, &name);
    // Only the last extension goes: data.v1.cab gives data.v1.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    trimTrailingSpaces(name);
    return name;
}

DestinationResolution resolveDestination(std::string text, const std::string& base) {
    slashesToBackslashes(text);
    removeTrailingBackslash(text);
    bool built = true;
    std::string result;
    if (text.empty()) {
        result = base;
    } else if (findLastBackslash(text) == std::string::npos && text.back() != ':') {
        result = base + text;
    } else if (text[0] == '\\' && (text.size() < 2 || text[1] != '\\')) {
        // One leading backslash still means below the base, not the drive's root; two mark a share
        // path, which is kept as entered.
        result = base + text.substr(1);
    } else if (text.compare(0, 2, ".\\") == 0) {
        result = base + text.substr(2);
    } else if (text.compare(0, 3, "..\\") == 0) {
        // Every "..\" counts, each search starting behind the previous ".."; what follows the
        // last ".." (beginning with '\') is kept.
        int count = 0;
        std::size_t last = 0;
        for (std::size_t at = text.find("..\\"); at != std::string::npos; at = text.find("..\\", at + 2)) {
            ++count;
            last = at;
        }
        const std::string kept = text.substr(last + 2);
        std::string shortened = base;
        removeTrailingBackslash(shortened);
        for (int i = 0; i < count; ++i) {
            const std::size_t cut = findLastBackslash(shortened);
            if (cut == std::string::npos) {
                std::string again = base;
                removeTrailingBackslash(again);
                // The base has no backslash left to cut, so the base itself goes back instead of
                // the entry.
                return {DestinationVerdict::Retry, again};
            }
            shortened.erase(cut);
        }
        result = shortened + kept;
    } else {
        built = false;
        result = text;
    }
    if (findAnyOf(result, kForbidden) != std::string::npos) {
        // A relative entry comes back joined to the base; one kept as typed is replaced by the
        // base.
        return {DestinationVerdict::Invalid, built ? result : base};
    }
    return {DestinationVerdict::Resolved, result};
}

std::string toggleArchiveFolder(std::string text, const std::string& archiveName, bool checked) {
    if (checked) {
        appendBackslash(text);
        text += archiveName;
    } else {
        removeTrailingBackslash(text);
        // Only a last folder that is the archive name comes off again.
        const std::size_t cut = findLastBackslash(text);
        const std::size_t leaf = cut == std::string::npos ? 0 : cut + 1;
        // Erasing from leaf keeps the backslash in front: C:\out\data with the name data becomes
        // C:\out\.
        if (!archiveName.empty() && equalsNoCase(text.substr(leaf), archiveName)) text.erase(leaf);
    }
    appendBackslash(text);
    return text;
}

bool folderLevels(const std::string& path, std::vector<std::string>& levels) {
    levels.clear();
    std::size_t start;
    const bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '\\' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (drive) {
        start = 3;
    } else if (path.size() > 7 && path.compare(0, 2, "\\\\") == 0) {
        start = behindParts(path, 2, 2);  // below "\\server\share\"
        // A share with no folder below it has nothing to list, which still counts as success.
        if (start == std::string::npos) return true;
    } else {
        return false;
    }
    for (std::size_t i = start; i < path.size(); ++i) {
        if (path[i] == '\\' && !isTrailByte(path, i)) levels.push_back(path.substr(0, i + 1));
    }
    if (!endsWithBackslash(path) && path.size() > start) levels.push_back(path + '\\');
    return true;
}
