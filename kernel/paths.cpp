// Folders and names: the module and work folders that complete relative names, splitting a
// path into its parts, and joining names read from data files without leaving their folder.
#include <cstring>
#include <mutex>

#include "kernel_internal.h"

namespace {

constexpr u32 kPathLimit = 260;

struct Folder {
    char text[kPathLimit + 1] = "/";
    u32 length = 1;
};

Folder g_module_folder;
Folder g_work_folder;

bool isSeparator(char c) { return c == '/' || c == '\\'; }

void setFolder(Folder& folder, const char* path) {
    if (!path) return;
    u32 length = u32(std::strlen(path));
    if (length >= kPathLimit) return;
    if (length > 1 && isSeparator(path[length - 1])) --length;
    std::lock_guard guard(kernelGlobalLock());
    std::memcpy(folder.text, path, length);
    folder.text[length] = '\0';
    folder.length = length;
}

// A name joined to a folder: up to three pieces. Names that are absolute already (a leading
// "/", anything with a colon, optionally a UNC name) or an empty folder leave the name alone.
struct Joined {
    const char* pieces[3] = {"", "", ""};
    u64 lengths[3] = {0, 0, 0};
    u64 length() const { return lengths[0] + lengths[1] + lengths[2]; }
    void writeTo(char* buffer) const {
        char* at = buffer;
        for (int i = 0; i < 3; ++i) {
            std::memcpy(at, pieces[i], lengths[i]);
            at += lengths[i];
        }
        *at = '\0';
    }
};

Joined joinName(const Folder& folder, const char* name, u64 name_length, bool unc_is_absolute) {
    Joined j;
    const bool absolute = name[0] == '/' || std::memchr(name, ':', name_length) || folder.length == 0 ||
                          (unc_is_absolute && name[0] == '\\' && name[1] == '\\');
    if (absolute) {
        j.pieces[0] = name;
        j.lengths[0] = name_length;
        return j;
    }
    if (name[0] == '.' && isSeparator(name[1])) {
        name += 2;
        name_length -= 2;
    }
    if (folder.length == 1 && folder.text[0] == '/') {
        j.pieces[0] = "/";
        j.lengths[0] = 1;
    } else {
        j.pieces[0] = folder.text;
        j.lengths[0] = folder.length;
        j.pieces[1] = "/";
        j.lengths[1] = 1;
    }
    j.pieces[2] = name;
    j.lengths[2] = name_length;
    return j;
}

// Copies [from, from + length) with its terminator; -33 unless length is below size.
s32 writePart(char* buffer, u32 size, const char* from, u32 length) {
    if (!buffer || size == 0) return WQ_OK;
    if (length >= size) return WQ_ERR_BUFFER_TOO_SMALL;
    std::memcpy(buffer, from, length);
    buffer[length] = '\0';
    return WQ_OK;
}

}  // namespace

void workDirReset() { setFolder(g_work_folder, "/"); }

// A name from a data file stays below the folder it is joined to: no "..", no drive or
// device names (any colon), no UNC names or leading separators. Every backslash counts as a
// separator here, also a Shift-JIS trail byte, which refuses more names, never fewer.
bool pathStaysInside(const char* name) {
    if (!name || !name[0] || isSeparator(name[0]) || std::strchr(name, ':')) return false;
    const char* component = name;
    for (const char* c = name;; ++c) {
        if (*c == '\0' || isSeparator(*c)) {
            if (c - component == 2 && component[0] == '.' && component[1] == '.') return false;
            if (*c == '\0') return true;
            component = c + 1;
        }
    }
}

WQ_API void wqSetModuleDir(const char* path) { setFolder(g_module_folder, path); }

WQ_API const char* wqGetModuleDir() { return g_module_folder.text; }

WQ_API u32 wqGetModulePath(const char* name, char* buffer, u32 size) {
    if (!name || !buffer) return 0;
    const u64 name_length = strnlen(name, kPathLimit);  // names are cut at 260 characters
    std::lock_guard guard(kernelGlobalLock());
    const Joined j = joinName(g_module_folder, name, name_length, false);
    const u64 needed = j.length() + 1;
    if (needed <= size) j.writeTo(buffer);
    return u32(needed);
}

WQ_API void wqSetWorkDir(const char* path) { setFolder(g_work_folder, path); }

WQ_API u32 wqGetFullPath(const char* path, char* buffer, u32 size) {
    if (!path || !buffer) return 0;
    std::lock_guard guard(kernelGlobalLock());
    const Joined j = joinName(g_work_folder, path, std::strlen(path), true);
    if (j.length() > kPathLimit) {  // too long for a path: comes out empty
        if (size > 0) buffer[0] = '\0';
        return 1;
    }
    const u64 needed = j.length() + 1;
    if (needed <= size) j.writeTo(buffer);
    return u32(needed);
}

// The extension is the text from the last "." on, but only when that dot lies after the
// directory part: "dir.d/name" has no extension, and the base name never runs backwards.
WQ_API s32 wqSplitPath(const char* path, char* directory, u32 directory_size, char* base, u32 base_size,
                       char* extension, u32 extension_size) {
    if (!path) return WQ_ERR_NULL_ARGUMENT;
    const u64 length = std::strlen(path);
    u64 directory_end = 0;
    if (length == 1) {
        if (isSeparator(path[0])) directory_end = 1;
    } else {
        for (u64 i = length; i-- > 1;)
            if (isSeparator(path[i])) {
                directory_end = i + 1;
                break;
            }
    }
    const char* dot = std::strrchr(path, '.');
    u64 extension_start = dot ? u64(dot - path) : length;
    if (extension_start < directory_end) extension_start = length;
    const auto clip = [](u64 n) { return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(n); };
    s32 result = writePart(extension, extension_size, path + extension_start, clip(length - extension_start));
    if (result < 0) return result;
    result = writePart(directory, directory_size, path, clip(directory_end));
    if (result < 0) return result;
    return writePart(base, base_size, path + directory_end, clip(extension_start - directory_end));
}

WQ_API s32 wqJoinDataPath(const char* folder, const char* name, char* buffer, u32 size) {
    if (!name || !buffer) return WQ_ERR_NULL_ARGUMENT;
    if (!pathStaysInside(name)) return WQ_ERR_NOT_MOUNTED;
    const u64 folder_length = folder ? std::strlen(folder) : 0;
    const bool separator = folder_length > 0 && !isSeparator(folder[folder_length - 1]);
    const u64 name_length = std::strlen(name);
    const u64 length = folder_length + (separator ? 1 : 0) + name_length;
    if (length >= size) return WQ_ERR_BUFFER_TOO_SMALL;
    std::memcpy(buffer, folder ? folder : "", folder_length);
    if (separator) buffer[folder_length] = '/';
    std::memcpy(buffer + folder_length + (separator ? 1 : 0), name, name_length + 1);
    return WQ_OK;
}
