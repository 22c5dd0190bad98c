// Where a cabinet entry may be written. A name from the cabinet is a path below the
// destination and nothing else: drive letters, UNC and rooted names, parent and dot parts,
// device names and the characters Windows forbids in names are refused.
#pragma once

#include <string>

enum class EntryPlan {
    Extract,  // write the entry to `target`, after creating `folder` when it is not empty
    Folder,   // the entry names a folder: create `folder`, write nothing
    Refused,  // skip the entry
};

struct EntryTarget {
    std::string folder;  // destination plus the entry's folder part and '\'; empty: none
    std::string target;  // destination plus the entry's name
};

constexpr std::size_t kMaxPathLength = 259;  // MAX_PATH less its NUL

// Removes every "..\" and "../" from a cabinet entry's name, in place, until none is left
// (a removal can join the text around it into a new one). Only a '.' that is a character of
// its own starts one: a trail byte of a double-byte character does not. What the name says
// otherwise is left to planEntryTarget, which still refuses any dot part the removal leaves.
void stripParentRefs(std::string& name);

// Plans one entry below `destination` (which ends in '\'). The name's '/' count as '\',
// one leading '\' and trailing blanks are dropped; a target longer than kMaxPathLength is
// refused rather than cut.
EntryPlan planEntryTarget(const std::string& destination, std::string name, EntryTarget& out);

// True when the canonical `path` lies below the canonical `folder` (ending in '\'), compared
// case-insensitively: the last guard after the file system has resolved the path.
bool isInsideFolder(const std::string& path, const std::string& folder);
