#include "entry_name.h"

#include <vector>

#include "path_text.h"

namespace {

// Characters no entry name may hold: the quote and ':' (drive letters, streams) and the
// wildcards and pipes; control characters are tested separately.
constexpr const char* kForbidden = "\":;*?<>|";

bool hasControlCharacter(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) return true;
    }
    return false;
}

std::vector<std::string> splitParts(const std::string& name) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && !isTrailByte(name, i)) {
            parts.emplace_back();
        } else {
            parts.back() += name[i];
        }
    }
    return parts;
}

// Windows drops trailing dots and blanks of a name, so a part of only dots and blanks is
// "." or ".." (or nothing) to the file system.
bool isDotPart(const std::string& part) {
    return part.find_first_not_of(". ") == std::string::npos;
}

// CON, NUL, COM1 and the like name devices in every folder, with any extension.
bool isDeviceName(const std::string& part) {
    std::string stem = part.substr(0, part.find('.'));
    trimTrailingSpaces(stem);
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kDevices) {
        if (equalsNoCase(stem, device)) return true;
    }
    if (stem.size() == 4 && (startsWithNoCase(stem, "COM") || startsWithNoCase(stem, "LPT"))) {
        return stem[3] >= '0' && stem[3] <= '9';
    }
    return false;
}

}  // namespace

void stripParentRefs(std::string& name) {
    for (std::size_t i = 0; i + 2 < name.size();) {
        const bool parent = name[i] == '.' && name[i + 1] == '.' && (name[i + 2] == '\\' || name[i + 2] == '/') &&
                            !isTrailByte(name, i);
        if (!parent) {
            ++i;
            continue;
        }
        name.erase(i, 3);
        i = i >= 2 ? i - 2 : 0;  // "..." + "..\" + "\" leaves a new "..\" that starts up to two bytes back
    }
}

EntryPlan planEntryTarget(const std::string& destination, std::string name, EntryTarget& out) {
    out = {};
    slashesToBackslashes(name);
    if (!name.empty() && name[0] == '\\') name.erase(0, 1);
    trimTrailingSpaces(name);
    if (name.empty() || name[0] == '\\') return EntryPlan::Refused;  // empty, or a UNC name
    if (findAnyOf(name, kForbidden) != std::string::npos || hasControlCharacter(name)) return EntryPlan::Refused;

    const auto parts = splitParts(name);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool leaf = i + 1 == parts.size();
        if (leaf && parts[i].empty()) break;  // a name ending in '\' is a folder
        if (parts[i].empty() || isDotPart(parts[i]) || isDeviceName(parts[i])) return EntryPlan::Refused;
    }

    out.target = destination + name;
    if (out.target.size() > kMaxPathLength) return EntryPlan::Refused;
    const std::size_t cut = findLastBackslash(name);
    if (cut != std::string::npos) out.folder = destination + name.substr(0, cut + 1);
    return parts.back().empty() ? EntryPlan::Folder : EntryPlan::Extract;
}

bool isInsideFolder(const std::string& path, const std::string& folder) {
    return !folder.empty() && endsWithBackslash(folder) && path.size() > folder.size() &&
           startsWithNoCase(path, folder);
}
