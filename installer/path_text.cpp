/*
 * Handles paths and message text in code pages where a character may take two bytes and the second
 * may have the value of '\'. The searches, splits and comparisons walk forward from the start
 * through one shared helper, so such a second byte is not taken for a separator. The walk depends
 * on a lead-byte test held for the whole process, which has to be set before double-byte text is
 * handled.
 */
#include "path_text.h"

#include <cstring>

namespace {

// While this is null, every byte counts as a character of its own.
LeadByteTest g_leadByteTest = nullptr;

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Calls `visit(index)` for the first byte of every character; stops when it returns false.
template <typename Visit>
void forEachCharacter(const std::string& text, Visit visit) {
    for (std::size_t i = 0; i < text.size();) {
        if (!visit(i)) return;
        // A lead byte at the very end has no partner and counts as one byte, which keeps the index
        // within the text.
        const bool wide = isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
        i += wide ? 2 : 1;
    }
}

}  // namespace

void setLeadByteTest(LeadByteTest test) { g_leadByteTest = test; }

bool isLeadByte(unsigned char c) { return g_leadByteTest && g_leadByteTest(c); }

// A byte alone does not show its role, so the walk starts at 0. For bytes 0x83 0x5C with 0x83 a
// lead byte, index 1 is a trail byte and index 0 is not.
bool isTrailByte(const std::string& text, std::size_t index) {
    bool trail = false;
    forEachCharacter(text, [&](std::size_t i) {
        if (i >= index) {
            trail = false;
            return false;
        }
        // The character that starts at i covers index as its second byte.
        trail = isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 == index;
        return !trail;
    });
    return trail;
}

std::size_t findLastBackslash(const std::string& text) {
    std::size_t found = std::string::npos;
    forEachCharacter(text, [&](std::size_t i) {
        if (text[i] == '\\') found = i;
        return true;
    });
    return found;
}

std::size_t findAnyOf(const std::string& text, const char* set) {
    std::size_t found = std::string::npos;
    forEachCharacter(text, [&](std::size_t i) {
        const bool single = !isLeadByte(static_cast<unsigned char>(text[i])) || i + 1 == text.size();
        // strchr also matches the set's terminating zero, so a zero byte in the text is ruled out
        // first.
        if (single && text[i] && std::strchr(set, text[i])) {
            found = i;
            return false;
        }
        return true;
    });
    return found;
}

bool endsWithBackslash(const std::string& text) {
    return !text.empty() && text.back() == '\\' && !isTrailByte(text, text.size() - 1);
}

void appendBackslash(std::string& path) {
    if (!endsWithBackslash(path)) path += '\\';
}

void removeTrailingBackslash(std::string& path) {
    if (endsWithBackslash(path)) path.pop_back();
}

void trimTrailingSpaces(std::string& text) {
    while (!text.empty() && text.back() == ' ' && !isTrailByte(text, text.size() - 1)) text.pop_back();
}

void slashesToBackslashes(std::string& path) {
    forEachCharacter(path, [&](std::size_t i) {
        if (path[i] == '/') path[i] = '\\';
        return true;
    });
}

void splitPath(const std::string& path, std::string* folder, std::string* name) {
    std::size_t cut = 0;
    forEachCharacter(path, [&](std::size_t i) {
        // The cut falls behind the last separator, which stays with the folder. A drive colon
        // counts too: "C:a.txt" splits into "C:" and "a.txt". Without a separator the folder is
        // empty.
        if (path[i] == '\\' || path[i] == '/' || (i == 1 && path[i] == ':')) cut = i + 1;
        return true;
    });
    if (folder) *folder = path.substr(0, cut);
    if (name) *name = path.substr(cut);
}

bool equalsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && startsWithNoCase(a, b);
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    bool same = true;
    // Only single-byte letters fold: the two bytes of a double-byte character must match.
    forEachCharacter(prefix, [&](std::size_t i) {
        const bool wide = isLeadByte(static_cast<unsigned char>(prefix[i])) && i + 1 < prefix.size();
        // Reading text[i + 1] stays in range because the prefix is no longer than the text.
        same = wide ? (text[i] == prefix[i] && text[i + 1] == prefix[i + 1])
                    : lowerAscii(text[i]) == lowerAscii(prefix[i]);
        return same;
    });
    return same;
}

// Only the first "%s" takes the argument, which is not scanned again; "%%" gives one '%'. So "50%%
// of %s" with "a%s" yields "50% of a%s".
std::string fillTextField(const std::string& format, const std::string& argument) {
    std::string text;
    bool filled = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                text += '%';
                ++i;
                continue;
            }
            if (format[i + 1] == 's' && !filled) {
                text += argument;
                filled = true;
                ++i;
                continue;
            }
        }
        text += format[i];
    }
    return text;
}
