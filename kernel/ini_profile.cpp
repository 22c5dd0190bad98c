#include "ini_profile.h"

#include <cstring>
#include <mutex>

#include "kernel_internal.h"

namespace {

constexpr u32 kProfileCount = 32;
IniProfile g_profiles[kProfileCount];

bool isLead(char c) {
    const u8 b = u8(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The character after the one at p (p is not the terminator). A lead byte right before the
// terminator is a character of its own: the terminator is never stepped over.
const char* nextChar(const char* p) { return isLead(*p) && p[1] ? p + 2 : p + 1; }

// Past the CR that ends the line, and a LF right after it. A LF alone does not end a line.
const char* pastLineEnd(const char* p) {
    while (*p && *p != '\r') p = nextChar(p);
    if (*p == '\r' && *++p == '\n') ++p;
    return p;
}

// To the start of the next content line: over blanks, line ends, comment lines and double-
// byte characters.
const char* skipToContent(const char* p) {
    for (;;) {
        if (!*p) return p;
        if (isLead(*p)) p = nextChar(p);
        else if (*p == ';' || *p == '\r') p = pastLineEnd(p);
        else if (isBlank(*p)) ++p;
        else return p;
    }
}

struct Token {
    const char* begin;
    u32 length;
    const char* stop;  // at the delimiter that ended it, or at the terminator
};

// Leading and trailing blanks and double quotes are trimmed; a delimiter met first gives an
// empty token there.
Token readToken(const char* p, const char* delimiters) {
    const auto isDelimiter = [delimiters](char c) { return c && std::strchr(delimiters, c); };
    while (*p && !isDelimiter(*p) && (isBlank(*p) || *p == '"')) ++p;
    const char* begin = p;
    const char* end = p;
    while (*p && !isDelimiter(*p)) {
        const char* next = nextChar(p);
        if (!isBlank(*p) && *p != '"') end = next;
        p = next;
    }
    return Token{begin, u32(end - begin), p};
}

char* copyToken(const Token& t) {
    char* text = static_cast<char*>(kernelAllocate(t.length + 1));
    if (!text) return nullptr;
    std::memcpy(text, t.begin, t.length);
    text[t.length] = '\0';
    return text;
}

template <class T>
T* allocateArray(u32 count) {
    if (count == 0) return nullptr;
    if (u64(count) * sizeof(T) > 0xFFFFFFFFu) return nullptr;
    void* memory = kernelAllocate(u32(count * sizeof(T)));
    if (!memory) return nullptr;
    std::memset(memory, 0, count * sizeof(T));
    return static_cast<T*>(memory);
}

bool sameName(const char* a, const char* b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (;; ++a, ++b) {
        if (lower(*a) != lower(*b)) return false;
        if (!*a) return true;
    }
}

IniProfile* liveProfile(IniProfile* handle) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(handle);
    const uintptr_t first = reinterpret_cast<uintptr_t>(&g_profiles[0]);
    if (at < first || at >= first + sizeof g_profiles || (at - first) % sizeof(IniProfile)) return nullptr;
    IniProfile* profile = &g_profiles[(at - first) / sizeof(IniProfile)];
    return profile->in_use ? profile : nullptr;
}

}  // namespace

s32 iniParse(IniProfile& profile, const char* text) {
    profile.section_count = 0;
    profile.sections = nullptr;
    if (!text) return WQ_OK;

    u32 section_count = 0;
    for (const char* p = skipToContent(text); *p; p = skipToContent(pastLineEnd(p)))
        if (*p == '[') ++section_count;
    if (section_count == 0) return WQ_OK;
    profile.sections = allocateArray<IniSection>(section_count);
    if (!profile.sections) return WQ_ERR_NO_MEMORY;
    profile.section_count = section_count;

    const char* p = skipToContent(text);
    for (u32 s = 0; s < section_count; ++s) {
        while (*p && *p != '[') p = skipToContent(pastLineEnd(p));
        IniSection& section = profile.sections[s];
        section.name = copyToken(readToken(p + 1, "]\r\n"));
        if (!section.name) return iniFree(profile), WQ_ERR_NO_MEMORY;
        p = skipToContent(pastLineEnd(p));

        u32 key_count = 0;
        for (const char* q = p; *q && *q != '['; q = skipToContent(pastLineEnd(q))) ++key_count;
        if (key_count == 0) continue;
        section.keys = allocateArray<IniKey>(key_count);
        if (!section.keys) return iniFree(profile), WQ_ERR_NO_MEMORY;
        section.key_count = key_count;
        for (u32 k = 0; k < key_count; ++k) {
            const Token name = readToken(p, "=\r\n");
            const char* at = name.stop;
            if (*at == '=') ++at;
            const Token value = readToken(at, "\r\n");
            section.keys[k].name = copyToken(name);
            section.keys[k].value = copyToken(value);
            if (!section.keys[k].name || !section.keys[k].value) return iniFree(profile), WQ_ERR_NO_MEMORY;
            p = skipToContent(pastLineEnd(value.stop));
        }
    }
    return WQ_OK;
}

void iniFree(IniProfile& profile) {
    for (u32 s = 0; s < profile.section_count && profile.sections; ++s) {
        IniSection& section = profile.sections[s];
        for (u32 k = 0; k < section.key_count && section.keys; ++k) {
            kernelRelease(section.keys[k].name);
            kernelRelease(section.keys[k].value);
        }
        kernelRelease(section.keys);
        kernelRelease(section.name);
    }
    kernelRelease(profile.sections);
    profile.sections = nullptr;
    profile.section_count = 0;
}

IniProfile* iniOpenText(const char* text) {
    IniProfile* profile = nullptr;
    {
        std::lock_guard guard(kernelGlobalLock());
        for (IniProfile& slot : g_profiles)
            if (!slot.in_use) {
                slot.in_use = 1;
                profile = &slot;
                break;
            }
    }
    if (!profile) return nullptr;
    if (iniParse(*profile, text) < 0) {
        std::lock_guard guard(kernelGlobalLock());
        profile->in_use = 0;
        return nullptr;
    }
    return profile;
}

WQ_API void wqCloseProfile(IniProfile* profile) {
    IniProfile* live = liveProfile(profile);
    if (!live) return;
    iniFree(*live);
    std::lock_guard guard(kernelGlobalLock());
    live->in_use = 0;
}

WQ_API IniSection* wqGetProfileSection(IniProfile* profile, const char* name) {
    IniProfile* live = liveProfile(profile);
    if (!live || !name) return nullptr;
    for (u32 s = 0; s < live->section_count; ++s)
        if (sameName(live->sections[s].name, name)) return &live->sections[s];
    return nullptr;
}

// A section is read only when it is one of this live profile's own: one kept from a
// closed profile (or another profile) would be read from freed memory. Only the pointer's
// value is compared before that.
WQ_API const char* wqGetProfileString(IniProfile* profile, IniSection* section, const char* key) {
    IniProfile* live = liveProfile(profile);
    if (!live || !section || !key || !live->sections) return "";
    const uintptr_t at = reinterpret_cast<uintptr_t>(section);
    const uintptr_t first = reinterpret_cast<uintptr_t>(live->sections);
    if (at < first || at - first >= u64(live->section_count) * sizeof(IniSection) ||
        (at - first) % sizeof(IniSection) != 0)
        return "";
    for (u32 k = 0; k < section->key_count; ++k)
        if (sameName(section->keys[k].name, key)) return section->keys[k].value;
    return "";
}
