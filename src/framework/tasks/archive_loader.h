// The archive loader: the game's nine data archives, opened at start-up, and one archive job
// at a time carried out on the loader thread. The main thread starts a job, then polls its
// state once per resource step or waits for it.
//
// A job that cannot succeed ends: a missing item, a missing or damaged archive and a refused
// call fail at once; a shortage (memory, a file record, a host read) is tried again a few
// times with a short sleep. Either way the job ends in hab_state_failed with a trace naming
// the archive and the item, and the caller goes on without the resource.
#pragma once

#include "wq_types.h"

struct HabArchive;
struct HabItem;

// Archive numbers: the index of an archive in the loader's table.
enum : u32 {
    archive_pol = 0,        // "POL.HAB"
    archive_polmdb = 1,     // "POLMDB.HAB"
    archive_tex = 2,        // "TEX.HAB"
    archive_texbmr = 3,     // "TEXBMR.HAB"
    archive_mot = 4,        // "MOT.HAB"
    archive_cam = 5,        // "CAM.HAB"
    archive_evt = 6,        // "EVT.HAB"
    archive_coli = 7,       // "COLI.HAB"
    archive_sys = 8,        // "SYS.HAB"
    archive_count = 9,
};

// Job states.
enum : u32 {
    hab_state_idle = 0,
    hab_state_busy = 1,
    hab_state_done = 2,
    hab_state_retrying = 3,   // a call failed for want of memory or a record and is being tried again
    hab_state_failed = 4,     // gave up: the item or archive is missing or damaged, or the shortage lasted
};

// Job kinds. The game starts kinds 0 and 1; the child-archive kinds serve archive-backed
// sound banks, whose open step takes the child with hab_take_child_archive.
enum : u32 {
    hab_kind_load_item = 0,
    hab_kind_read_part = 1,
    hab_kind_child_in_memory_by_index = 2,   // child opened with flags 6
    hab_kind_child_items_by_index = 3,       // child opened with flags 4, then a list of items loaded
    hab_kind_child_in_memory = 4,            // child opened with flags 2
};

constexpr const char* hab_data_folder = "/data";  // the shell mounts it on the program folder
constexpr u32 hab_loader_stack_size = 0x4000;
constexpr u32 hab_name_max = 128;                 // longer item names are refused
constexpr u32 hab_retry_limit = 20;               // attempts of a call that failed for a shortage
constexpr u32 hab_retry_sleep_ms = 5;             // between two such attempts

// One item of a child archive to load by index (kind 3). Entries with an index below 0 are
// skipped; of two equal indexes the first is skipped too.
struct hab_index_entry {
    s32 index;
    void* buffer;   // the loaded item, or null
    u32 size;
};

// Opens the nine archives from hab_data_folder and makes the loader thread (16 KB stack).
// Returns the last handle; an archive that cannot be opened stays null (traced), and jobs on
// it end failed.
HabArchive* hab_open_archives();
// Waits for the loader thread (a job in flight ends, bounded by the retry limit), releases
// the results of a job nobody released, closes every archive and releases the thread.
void hab_close_archives();
const char* hab_archive_name(u32 archive);  // "POL.HAB" ...; null for a number of 9 or more
HabArchive* hab_archive_handle(u32 archive);  // null for a number of 9 or more, or an archive not open

// Starting a job waits for the loader's previous run; results of a job not released before
// are released then (so they are lost, not leaked). Refused (0): archive number 9 or more,
// a null name or one over hab_name_max characters, or no loader thread.
u32 hab_job_load_item(u32 archive, const char* name);            // 1 started, 0 refused
u32 hab_job_read_part(u32 archive, const char* name, u32 offset, u32 size);  // 1 started, 0 refused
// kind 2 or 4; 1 started, 0 refused (also for another kind)
u32 hab_job_open_child(u32 archive, const char* name, u32 kind);
// Kind 3: the list (sorted by index in place) stays the caller's and is written by the loader
// thread until the job ends; release it with hab_job_close_child.
u32 hab_job_open_child_items(u32 archive, const char* name, hab_index_entry* list, u32 count);

u32 hab_job_state();
u32 hab_job_failed();                     // 1 while the job is retrying (not once it has failed)
u32 hab_job_wait_busy();                  // 1 (after a 1 ms sleep) while the job is busy, else 0
u32 hab_job_wait();                       // the state once the loader thread has finished the job
void* hab_job_result_buffer();            // the result when done, else null
u32 hab_job_result_size();                // the size when done, else 0
// Both release whatever the job holds, as its kind needs (an item, a part buffer, a child
// and its items), and put the job back to idle.
void hab_job_release_item();              // after a load
void hab_job_free_part();                 // after a part read
void hab_job_close_child();               // after a child job: its items and the child
HabArchive* hab_take_child_archive();     // the child of a done child job, now the caller's; then closes the rest

// Loads an item and waits for it: 1 with the outputs set (either may be null), 0 when it
// could not start or failed (outputs untouched). It has a job record of its own, so a job
// that a resource handler started and has not released keeps its results. The buffer is
// the caller's: release it with wqReleaseHabItem (not hab_job_release_item). With a null
// out_buffer the item is released at once.
u32 hab_load_item_now(u32 archive, const char* name, void** out_buffer, u32* out_size);

// The archive calls the loader makes, replaceable by tests (with a recording or failing
// fake) while no job runs. Null restores the kernel's calls; returns the previous table.
struct hab_loader_calls {
    HabArchive* (*open_hab)(const char* path, u32 flags);
    s32 (*close_hab)(HabArchive* archive);
    s32 (*load_item)(HabArchive* archive, const char* name, void** out_data, u32* out_size);
    s32 (*load_item_by_index)(HabArchive* archive, u32 index, void** out_data, u32* out_size);
    void (*release_item)(void* data);
    int (*find_item)(HabArchive* archive, const char* name);
    HabItem* (*open_item)(HabArchive* archive, const char* name);
    s32 (*item_size)(HabItem* item, u32* out_size);
    s32 (*seek_item)(HabItem* item, s32 offset, u32 origin, u32* out_position);
    s32 (*read_item)(HabItem* item, void* buffer, u32 size, u32* out_count);
    void (*close_item)(HabItem* item);
    HabArchive* (*open_child)(HabArchive* parent, const char* name, u32 flags);
    void* (*allocate)(u32 size);          // part buffers
    void (*free)(void* address);
};
const hab_loader_calls& hab_kernel_calls();
const hab_loader_calls* hab_set_loader_calls(const hab_loader_calls* calls);
