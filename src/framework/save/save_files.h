// The host files of the saves: exact-size reads, writes that replace a file in one step, files
// kept aside, deletion, the names in a folder, and the system date. save_files_win32.cpp in
// the Windows build, save_files_native.cpp (POSIX) in the native one.
//
// A replace writes a temporary file in the target's folder, checks every write, flushes it to
// the disk and then moves it over the target in one step: a failure at any point leaves the
// target as it was and removes the temporary file; natively the folder is synced after the
// move, so the new name itself survives a power cut. Paths are the host's, at most 260 bytes.
#pragma once

#include "wq_types.h"

enum save_read_result : u32 {
    save_read_ok = 0,
    save_read_missing = 1,      // no such file
    save_read_failed = 2,       // there, but it could not be opened or read whole now (held open
                                // by another program, access refused, a read error): no sign
                                // that its content is damaged
    save_read_wrong_size = 3,   // there, but not of the size asked for; nothing read
};

// Reads the whole file into out when it holds exactly `size` bytes; *file_size (may be null)
// receives the size found whenever the file could be opened.
save_read_result save_file_read_exact(const char* path, u8* out, u32 size, u64* file_size);

// Writes the parts, in order, to `temporary`, then moves it over `target`: 1, or 0 with the
// target untouched and the temporary file gone.
u32 save_file_replace(const char* target, const char* temporary, const u8* const* parts, const u32* sizes, u32 count);

// Renames the file to its own name with ".damaged" added, or ".damaged2" ... ".damaged99"
// when those exist; never over another file. 1 with the new path in aside (may be null), or 0.
u32 save_file_keep_aside(const char* path, char* aside, u32 aside_size);

u32 save_file_delete(const char* path);   // 1 when deleted
u32 save_file_exists(const char* path);   // 1 for a plain file

// Calls visit with the name (not the path) of every plain file in the folder; the names are
// the files' full names, never short aliases. 1, or 0 when the folder cannot be read.
using save_file_visit = void (*)(const char* name, void* context);
u32 save_file_list(const char* folder, save_file_visit visit, void* context);

// Today's date by the system clock (UTC).
struct save_date {
    u16 year;
    u16 month;
    u16 day;
    u16 hour;
    u16 minute;
    u16 second;
};
save_date save_file_system_date();

// Tests: every write of a replace fails once this many bytes of the temporary file are
// written (a full disk); negative turns it off. A fixed date (null: the clock again).
void save_files_fail_writes_after_for_test(s64 bytes);
void save_files_set_date_for_test(const save_date* date);
// Tests: the next `reads` reads of a file that exists fail as when another program holds it
// open without sharing (the file itself is not touched); 0 turns it off.
void save_files_hold_reads_for_test(u32 reads);
// Tests: the next `deletes` deletions fail (the file stays); 0 turns it off. The folder
// listings after the next `lists` ones fail as an unreadable folder does; negative turns it off.
void save_files_fail_deletes_for_test(u32 deletes);
void save_files_fail_lists_after_for_test(s32 lists);
