// Settling the destination folder: the text entered (or from the header) resolved against
// the archive's folder, the dialog's archive-name check box, and the folder levels to create.
#pragma once

#include <string>
#include <vector>

// The archive's file name cut at its last '.', trailing blanks removed.
std::string archiveNameOf(const std::string& archivePath);

enum class DestinationVerdict {
    Resolved,  // `text` is the destination
    Retry,     // more "..\" than the base has folders: ask again with `text`
    Invalid,   // the result holds a forbidden character: ask again with `text` (a fallback)
};

struct DestinationResolution {
    DestinationVerdict verdict;
    std::string text;
};

// One pass over the entered `text`: '/' become '\', one trailing '\' goes, and a relative
// text (empty, a bare name, "\name", ".\name", "..\..\name") is put below `base`, the
// archive's folder ending in '\'. Drive, UNC and other texts stay as they are.
DestinationResolution resolveDestination(std::string text, const std::string& base);

// The dialog's check box: when `checked`, the archive name becomes the last folder of
// `text`; when cleared, it is taken off again. The result ends in '\'.
std::string toggleArchiveFolder(std::string text, const std::string& archiveName, bool checked);

// The folders to create for `path`, outermost first, each ending in '\'. Only a drive path
// ("X:\...") or a UNC path ("\\server\share\...", longer than seven characters) may be
// created; false for anything else. A drive root or a share gives no level.
bool folderLevels(const std::string& path, std::vector<std::string>& levels);
