// The host files of the saves on POSIX systems (the native build and its tests).
#include "save_files.h"

#include "wq_kernel.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Limits the bytes one save_file_replace call may write; negative switches the limit off. The
// count runs across the parts: with 10 and parts of 6 and 8 bytes, the first is written whole, the
// second stops after 4.
s64 fail_after = -1;
// Used up only by files that did open, so a missing file is still reported as missing.
u32 held_reads = 0;
u32 failed_deletes = 0;
// Negative means no failures. A positive count falls to 0 and stays there: 2 lets two lists
// through, and later ones fail until it is set again.
s32 lists_before_failure = -1;
bool date_fixed = false;
save_date fixed_date{};

// A write that stops where the simulated disk is full.
bool write_all(int fd, const u8* data, u32 size, s64& written) {
    // write may take fewer bytes than asked, so the rest is offered again until nothing is left.
    while (size > 0) {
        u32 chunk = size;
        if (fail_after >= 0) {
            if (written >= fail_after) return false;
            if (written + chunk > fail_after) chunk = static_cast<u32>(fail_after - written);
        }
        const ssize_t n = ::write(fd, data, chunk);
        // A signal came before any byte was taken: nothing has advanced, and the same chunk is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<u32>(n);
        written += n;
    }
    return true;
}

// Syncs the folder holding path (the current folder for a bare name).
bool sync_folder_of(const char* path) {
    char folder[600];
    const char* slash = std::strrchr(path, '/');
    // The slash is kept, so "/a.bin" gives "/" and not an empty name; "save/a.bin" gives "save/".
    const int length = slash ? std::snprintf(folder, sizeof folder, "%.*s", static_cast<int>(slash - path + 1), path)
                             : std::snprintf(folder, sizeof folder, ".");
    if (length <= 0 || static_cast<u32>(length) >= sizeof folder) return false;
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// out is touched only once the size has matched, but a read that fails midway leaves it partly
// filled. file_size gets the real size even for save_read_wrong_size, and 0 when the file could
// not be opened or examined.
save_read_result save_file_read_exact(const char* path, u8* out, u32 size, u64* file_size) {
    if (file_size) *file_size = 0;
    if (!path) return save_read_missing;
    const int fd = ::open(path, O_RDONLY);
    // Only these two errors mean that nothing is there. Others, such as denied access, may hide an
    // existing file and must not pass for a missing one.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? save_read_missing : save_read_failed;
    if (held_reads > 0) {
        --held_reads;
        ::close(fd);
        return save_read_failed;
    }
    struct stat info {};
    // A folder can be opened read-only too, so it is refused here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return save_read_failed;
    }
    if (file_size) *file_size = static_cast<u64>(info.st_size);
    if (static_cast<u64>(info.st_size) != size) {
        ::close(fd);
        return save_read_wrong_size;
    }
    u32 done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // 0 is the end of the file: it shrank after fstat, and the short count becomes
        // save_read_failed.
        if (n <= 0) break;
        done += static_cast<u32>(n);
    }
    ::close(fd);
    return done == size ? save_read_ok : save_read_failed;
}

// The parts go one after another into temporary, which takes the target's name only when complete;
// until then the target keeps its old content. Both paths must be on one file system, since rename
// cannot cross to another.
u32 save_file_replace(const char* target, const char* temporary, const u8* const* parts, const u32* sizes, u32 count) {
    if (!target || !temporary) return 0;
    const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 0;
    s64 written = 0;
    bool ok = true;
    for (u32 i = 0; ok && i < count; ++i) ok = write_all(fd, parts[i], sizes[i], written);
    // The content must reach the disk before the rename, or a power cut could leave the target's
    // name on an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that it runs after a failed write as well.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary, target) == 0;
    if (!ok) {
        ::unlink(temporary);
        return 0;
    }
    // The rename lives in the folder: until the folder is synced a power cut may bring back the
    // old name or none. The target is already replaced, so a failed sync is only traced.
    if (!sync_folder_of(target)) wqTrace("save: the folder of \"%s\" could not be synced\n", target);
    return 1;
}

// Tries path.damaged, then path.damaged2 up to path.damaged99, and returns 0 when all are taken.
// The file gets its second name before the first is removed, so it is never without one.
u32 save_file_keep_aside(const char* path, char* aside, u32 aside_size) {
    if (!path) return 0;
    char name[300];
    for (u32 n = 1; n < 100; ++n) {
        const int length = n == 1 ? std::snprintf(name, sizeof name, "%s.damaged", path)
                                  : std::snprintf(name, sizeof name, "%s.damaged%u", path, n);
        if (length <= 0 || static_cast<u32>(length) >= sizeof name) return 0;
        // link fails when the name is taken, so no kept file is ever replaced.
        if (::link(path, name) != 0) {
            if (errno == EEXIST) continue;
            return 0;
        }
        ::unlink(path);
        if (aside && aside_size) std::snprintf(aside, aside_size, "%s", name);
        return 1;
    }
    return 0;
}

// A simulated failure is used up before path is looked at. Deleting a file that is not there also
// returns 0.
u32 save_file_delete(const char* path) {
    if (failed_deletes > 0) {
        --failed_deletes;
        return 0;
    }
    return path && ::unlink(path) == 0 ? 1 : 0;
}

u32 save_file_exists(const char* path) {
    struct stat info {};
    return path && ::stat(path, &info) == 0 && S_ISREG(info.st_mode) ? 1 : 0;
}

// folder is joined to the names as it stands, so it must end with its slash; empty means the
// current folder. visit gets the bare name, to be copied if needed after the call.
u32 save_file_list(const char* folder, save_file_visit visit, void* context) {
    if (!folder || !visit) return 0;
    if (lists_before_failure == 0) return 0;
    if (lists_before_failure > 0) --lists_before_failure;
    DIR* dir = ::opendir(folder[0] ? folder : ".");
    if (!dir) return 0;
    while (const dirent* entry = ::readdir(dir)) {
        char path[600];
        std::snprintf(path, sizeof path, "%s%s", folder, entry->d_name);
        // Leaves out subfolders, "." and "..".
        if (save_file_exists(path)) visit(entry->d_name, context);
    }
    ::closedir(dir);
    return 1;
}

save_date save_file_system_date() {
    if (date_fixed) return fixed_date;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
    return save_date{ static_cast<u16>(utc.tm_year + 1900), static_cast<u16>(utc.tm_mon + 1), static_cast<u16>(utc.tm_mday),
                      static_cast<u16>(utc.tm_hour),        static_cast<u16>(utc.tm_min),     static_cast<u16>(utc.tm_sec) };
}

void save_files_fail_writes_after_for_test(s64 bytes) { fail_after = bytes; }
void save_files_hold_reads_for_test(u32 reads) { held_reads = reads; }
void save_files_fail_deletes_for_test(u32 deletes) { failed_deletes = deletes; }
void save_files_fail_lists_after_for_test(s32 lists) { lists_before_failure = lists; }

// The date is copied, so the caller's may go away; null returns to the system clock.
void save_files_set_date_for_test(const save_date* date) {
    date_fixed = date != nullptr;
    if (date) fixed_date = *date;
}
