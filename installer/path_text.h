// Text helpers over ANSI paths. In a double-byte code page (Shift-JIS) the second byte of
// a character may be a '\' (0x5C) or a '|' (0x7C), so every scan here walks characters,
// never bytes: such a trail byte is never taken for a separator or a forbidden character.
#pragma once

#include <cstddef>
#include <string>

// The code page's lead-byte test; null (the default) means a single-byte code page. The
// Windows build sets IsDBCSLeadByte; tests set a Shift-JIS table.
using LeadByteTest = bool (*)(unsigned char);
void setLeadByteTest(LeadByteTest test);
bool isLeadByte(unsigned char c);

// True when the byte at `index` is the second byte of a double-byte character.
bool isTrailByte(const std::string& text, std::size_t index);
// Index of the last '\' that is a character of its own, or npos.
std::size_t findLastBackslash(const std::string& text);
// Index of the first single-byte character of `text` found in `set`, or npos.
std::size_t findAnyOf(const std::string& text, const char* set);
bool endsWithBackslash(const std::string& text);

void appendBackslash(std::string& path);          // adds '\' unless the text already ends in one
void removeTrailingBackslash(std::string& path);  // drops one final '\'
void trimTrailingSpaces(std::string& text);
void slashesToBackslashes(std::string& path);
// Drive plus directory (ending in '\', or "X:" alone) and name plus extension; either out
// may be null.
void splitPath(const std::string& path, std::string* folder, std::string* name);
// Case-insensitive ASCII comparison, as the file system compares the installer's paths.
bool equalsNoCase(const std::string& a, const std::string& b);
bool startsWithNoCase(const std::string& text, const std::string& prefix);

// Copies `text` into a fixed field with its terminating NUL; false (field emptied) when it
// does not fit, so that no caller ever works on a cut path or command.
template <std::size_t N>
bool copyText(char (&field)[N], const std::string& text) {
    if (text.size() >= N) {
        field[0] = '\0';
        return false;
    }
    text.copy(field, text.size());
    field[text.size()] = '\0';
    return true;
}

// A fixed field as text: up to its first NUL, never past its end.
template <std::size_t N>
std::string fieldText(const char (&field)[N]) {
    std::size_t length = 0;
    while (length < N && field[length]) ++length;
    return std::string(field, length);
}

// A message template from the string table with `argument` in place of its first "%s";
// "%%" stands for '%'. No printf: a path holding '%' stays text, and no length is fixed.
std::string fillTextField(const std::string& format, const std::string& argument);
