// The host files of the saves on Windows.
#include "save_files.h"

#include <windows.h>

#include <cstdio>

namespace {

// Negative means no limit. Otherwise it is compared with the bytes written so far by the current
// save_file_replace call, over all its parts.
s64 fail_after = -1;
u32 held_reads = 0;
u32 failed_deletes = 0;
// Stays at 0 once it gets there, so every later list fails until a test sets it again; negative
// never fails.
s32 lists_before_failure = -1;
bool date_fixed = false;
save_date fixed_date{};

bool write_all(HANDLE file, const u8* data, u32 size, s64& written) {
    while (size > 0) {
        DWORD chunk = size;
        if (fail_after >= 0) {
            if (written >= fail_after) return false;
            // Cuts the last chunk to end exactly at the limit: with 10 allowed and 6 written, a
            // chunk of 8 becomes 4, and the next round returns false.
            if (written + chunk > fail_after) chunk = static_cast<DWORD>(fail_after - written);
        }
        DWORD n = 0;
        // A success that wrote nothing counts as a failure, or the loop would never end.
        if (!WriteFile(file, data, chunk, &n, nullptr) || n == 0) return false;
        data += n;
        size -= n;
        written += n;
    }
    return true;
}

} // namespace

// The size is checked before any read, so out stays untouched on save_read_wrong_size, while
// file_size tells the real size. A read that breaks off may leave out partly filled.
save_read_result save_file_read_exact(const char* path, u8* out, u32 size, u64* file_size) {
    if (file_size) *file_size = 0;
    if (!path) return save_read_missing;
    // Other readers are admitted. A program that has the file open for writing makes this fail
    // with a sharing error, which becomes save_read_failed, not save_read_missing.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? save_read_missing : save_read_failed;
    }
    if (held_reads > 0) {
        --held_reads;
        CloseHandle(file);
        return save_read_failed;
    }
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file, &length)) {
        CloseHandle(file);
        return save_read_failed;
    }
    if (file_size) *file_size = static_cast<u64>(length.QuadPart);
    if (static_cast<u64>(length.QuadPart) != size) {
        CloseHandle(file);
        return save_read_wrong_size;
    }
    u32 done = 0;
    while (done < size) {
        DWORD n = 0;
        // Success with 0 bytes is the end of the file; the short count then gives
        // save_read_failed.
        if (!ReadFile(file, out + done, size - done, &n, nullptr) || n == 0) break;
        done += n;
    }
    CloseHandle(file);
    return done == size ? save_read_ok : save_read_failed;
}

// The target is touched only by the final move, so a failure before it leaves the old file whole.
// The temporary file is removed on every failure after its creation.
u32 save_file_replace(const char* target, const char* temporary, const u8* const* parts, const u32* sizes, u32 count) {
    if (!target || !temporary) return 0;
    // CREATE_ALWAYS empties a temporary file left by an earlier run; share mode 0 keeps others out
    // until the handle closes.
    HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    s64 written = 0;
    bool ok = true;
    for (u32 i = 0; ok && i < count; ++i) ok = write_all(file, parts[i], sizes[i], written);
    // Flushed before the move, so that the target's name never passes to content still waiting in
    // the cache.
    ok = ok && FlushFileBuffers(file);
    // The handle must be closed before the move, which its share mode would block. CloseHandle
    // stands first so that it also runs after a failed write.
    ok = CloseHandle(file) && ok;
    // Write-through returns only once the move is on the disk. Without MOVEFILE_COPY_ALLOWED, a
    // move to another volume fails.
    ok = ok && MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileA(temporary);
    return ok ? 1 : 0;
}

// Tries .damaged, then .damaged2 to .damaged99; 0 when all are taken. aside receives the name that
// was used, cut to aside_size.
u32 save_file_keep_aside(const char* path, char* aside, u32 aside_size) {
    if (!path) return 0;
    char name[MAX_PATH + 16];
    for (u32 n = 1; n < 100; ++n) {
        const int length = n == 1 ? std::snprintf(name, sizeof name, "%s.damaged", path)
                                  : std::snprintf(name, sizeof name, "%s.damaged%u", path, n);
        if (length <= 0 || static_cast<u32>(length) >= sizeof name) return 0;
        // Without MOVEFILE_REPLACE_EXISTING the move fails on a taken name: no kept file is replaced.
        if (MoveFileExA(path, name, MOVEFILE_WRITE_THROUGH)) {
            if (aside && aside_size) std::snprintf(aside, aside_size, "%s", name);
            return 1;
        }
        const DWORD error = GetLastError();
        // Only a taken name leads to the next number; with any other error a new name would not
        // help.
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return 0;
    }
    return 0;
}

u32 save_file_delete(const char* path) {
    if (failed_deletes > 0) {
        --failed_deletes;
        return 0;
    }
    return path && DeleteFileA(path) ? 1 : 0;
}

u32 save_file_exists(const char* path) {
    if (!path) return 0;
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

// folder needs its closing separator, because the star is appended directly: "saves\" becomes
// "saves\*", and an empty folder lists the current one. found is reused, so visit must copy a name
// it wants to keep.
u32 save_file_list(const char* folder, save_file_visit visit, void* context) {
    if (!folder || !visit) return 0;
    if (lists_before_failure == 0) return 0;
    if (lists_before_failure > 0) --lists_before_failure;
    char pattern[MAX_PATH + 4];
    const int length = std::snprintf(pattern, sizeof pattern, "%s*", folder);
    if (length <= 0 || static_cast<u32>(length) >= sizeof pattern) return 0;
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(pattern, &found);
    // No match at all is an empty list and counts as success; other errors return 0.
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND ? 1 : 0;
    // FindFirstFileA has already delivered the first entry, so it is visited before the next is
    // asked for.
    do {
        // cFileName is the long name; the 8.3 alias in cAlternateFileName is never offered.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) visit(found.cFileName, context);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return 1;
}

save_date save_file_system_date() {
    if (date_fixed) return fixed_date;
    SYSTEMTIME now{};
    GetSystemTime(&now);
    // The time is UTC, and SYSTEMTIME already holds the full year and months from 1, so nothing is
    // adjusted.
    return save_date{ now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond };
}

void save_files_fail_writes_after_for_test(s64 bytes) { fail_after = bytes; }
void save_files_hold_reads_for_test(u32 reads) { held_reads = reads; }
void save_files_fail_deletes_for_test(u32 deletes) { failed_deletes = deletes; }
void save_files_fail_lists_after_for_test(s32 lists) { lists_before_failure = lists; }

// Null lets the system clock answer again; otherwise the date is copied.
void save_files_set_date_for_test(const save_date* date) {
    date_fixed = date != nullptr;
    if (date) fixed_date = *date;
}
