// The archive loader. Two threads share a job record: the main thread writes it only while
// the loader thread does not run (every start, release and close waits for the thread
// first); the loader thread writes the results, then the state last, with release order, so
// a main thread that reads the final state with acquire order sees the results.
#include "archive_loader.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "wq_kernel.h"

namespace {

struct hab_job_record {
    std::atomic<u32> state{hab_state_idle};
    u32 kind = 0;
    u32 archive_number = 0;
    HabArchive* archive = nullptr;
    HabArchive* child = nullptr;
    char name[hab_name_max + 1] = {};
    void* buffer = nullptr;          // kind 0: the item; kind 1: the part
    u32 offset = 0;                  // kind 1: where the part starts
    u32 size = 0;                    // kind 1: bytes asked on entry; the size of the result
    hab_index_entry* list = nullptr; // kind 3
    u32 list_count = 0;
};

const char* const kArchiveNames[archive_count] = {
    "POL.HAB", "POLMDB.HAB", "TEX.HAB", "TEXBMR.HAB", "MOT.HAB", "CAM.HAB", "EVT.HAB", "COLI.HAB", "SYS.HAB",
};

HabArchive* g_archives[archive_count] = {};
KernelThread* g_loader_thread = nullptr;

// The job the resource handlers start and poll.
hab_job_record g_job;
// The synchronous load's own record. A handler may have a job in g_job whose results it has
// not taken yet (it polls once per resource step); a load made at once in between (an event
// table, the font) must not overwrite them. So hab_load_item_now waits for the thread to end
// its current run, then runs its job on this record and hands the item to its caller, and
// g_job keeps whatever it held.
hab_job_record g_sync_job;

std::atomic<const hab_loader_calls*> g_calls{nullptr};

const hab_loader_calls& calls() {
    const hab_loader_calls* c = g_calls.load(std::memory_order_acquire);
    return c ? *c : hab_kernel_calls();
}

void clear_record(hab_job_record& job) {
    job.kind = 0;
    job.archive_number = 0;
    job.archive = nullptr;
    job.child = nullptr;
    job.name[0] = 0;
    job.buffer = nullptr;
    job.offset = 0;
    job.size = 0;
    job.list = nullptr;
    job.list_count = 0;
    job.state.store(hab_state_idle, std::memory_order_release);
}

// Gives back the items of a child job's list and the child it opened.
void release_child(hab_job_record& job) {
    const hab_loader_calls& c = calls();
    for (u32 i = 0; job.list && i < job.list_count; ++i) {
        if (job.list[i].buffer) c.release_item(job.list[i].buffer);
        job.list[i].buffer = nullptr;
        job.list[i].size = 0;
    }
    if (job.child) c.close_hab(job.child);
    job.child = nullptr;
}

// What a job holds, given back as its kind needs; the loader thread has ended.
void release_results(hab_job_record& job) {
    const hab_loader_calls& c = calls();
    switch (job.kind) {
    case hab_kind_load_item:
        if (job.buffer) c.release_item(job.buffer);
        break;
    case hab_kind_read_part:
        if (job.buffer) c.free(job.buffer);
        break;
    default:
        release_child(job);
        break;
    }
    clear_record(job);
}

// ---------------------------------------------------------------------------------------
// The loader thread

// Shortages pass; everything else (no such item, a bad or missing archive, damaged data, a
// refused argument) would fail the same way every time.
bool is_temporary(s32 code) {
    switch (code) {
    case WQ_ERR_NO_MEMORY:
    case WQ_ERR_NO_FREE_RECORD:
    case WQ_ERR_HOST_READ:
    case WQ_ERR_HOST_POSITION:
    case WQ_ERR_HOST_SEEK:
        return true;
    default:
        return false;
    }
}

// Runs `call` until it succeeds, fails for good, or has failed hab_retry_limit times for a
// shortage; the state shows retrying between attempts. Returns the last result.
template <class Call>
s32 attempt(hab_job_record& job, Call call) {
    for (u32 tries = 1;; ++tries) {
        const s32 result = call(tries);
        if (result >= 0 || !is_temporary(result) || tries >= hab_retry_limit) return result;
        job.state.store(hab_state_retrying, std::memory_order_release);
        wqSleep(hab_retry_sleep_ms);
    }
}

// A null from a call that names an item: a missing item fails for good, the rest (no free
// record, no memory for a child's directory) may pass.
s32 null_reason(hab_job_record& job) {
    return calls().find_item(job.archive, job.name) ? s32(WQ_ERR_NO_MEMORY) : s32(WQ_ERR_NO_ITEM);
}

s32 run_load_item(hab_job_record& job) {
    return attempt(job, [&](u32) { return calls().load_item(job.archive, job.name, &job.buffer, &job.size); });
}

s32 run_read_part(hab_job_record& job) {
    const hab_loader_calls& c = calls();
    HabItem* item = nullptr;
    s32 result = attempt(job, [&](u32) {
        item = c.open_item(job.archive, job.name);
        return item ? s32(WQ_OK) : null_reason(job);
    });
    if (result < 0) return result;

    u32 item_size = 0;
    result = c.item_size(item, &item_size);
    const u32 available = item_size > job.offset ? item_size - job.offset : 0;
    const u32 wanted = std::min(job.size, available);
    if (result >= 0 && job.offset > 0x7FFFFFFFu && wanted) result = WQ_ERR_NULL_ARGUMENT;  // beyond a seek
    void* buffer = nullptr;
    if (result >= 0)
        result = attempt(job, [&](u32) {
            buffer = c.allocate(wanted ? wanted : 1);
            return buffer ? s32(WQ_OK) : s32(WQ_ERR_NO_MEMORY);
        });
    u32 count = 0;
    if (result >= 0 && wanted)
        result = attempt(job, [&](u32 tries) {
            // Only a part that starts inside the item seeks; a read that failed may have
            // moved the position, so a second attempt seeks back to the part's start.
            if (job.offset != 0 || tries > 1) {
                const s32 seek = c.seek_item(item, s32(job.offset), 0, nullptr);
                if (seek < 0) return seek;
            }
            return c.read_item(item, buffer, wanted, &count);
        });
    c.close_item(item);
    if (result < 0) {
        if (buffer) c.free(buffer);
        return result;
    }
    job.buffer = buffer;
    job.size = count;
    return WQ_OK;
}

const u32 kChildFlags[] = {0, 0, WQ_HAB_IN_MEMORY | WQ_HAB_BY_INDEX, WQ_HAB_BY_INDEX, WQ_HAB_IN_MEMORY};

// Sorts the list by index, moving only the index words (the results are written after), and
// marks the first of two equal indexes -1 so each item is loaded once.
void sort_index_list(hab_index_entry* list, u32 count) {
    for (u32 i = 1; i < count; ++i)
        for (u32 j = i; j > 0 && list[j - 1].index > list[j].index; --j) std::swap(list[j - 1].index, list[j].index);
    for (u32 i = 0; i + 1 < count; ++i)
        if (list[i].index >= 0 && list[i].index == list[i + 1].index) list[i].index = -1;
}

s32 run_open_child(hab_job_record& job) {
    const hab_loader_calls& c = calls();
    s32 result = attempt(job, [&](u32) {
        job.child = c.open_child(job.archive, job.name, kChildFlags[job.kind]);
        return job.child ? s32(WQ_OK) : null_reason(job);
    });
    if (result < 0 || job.kind != hab_kind_child_items_by_index) return result;
    sort_index_list(job.list, job.list_count);
    for (u32 i = 0; i < job.list_count; ++i) {
        job.list[i].buffer = nullptr;
        job.list[i].size = 0;
    }
    for (u32 i = 0; i < job.list_count && result >= 0; ++i) {
        hab_index_entry& entry = job.list[i];
        if (entry.index < 0) continue;
        result = attempt(job, [&](u32) {
            return c.load_item_by_index(job.child, u32(entry.index), &entry.buffer, &entry.size);
        });
        if (result < 0) wqTrace("archive loader: item %d of %s failed\n", entry.index, job.name);
    }
    return result;
}

void loader_main(void* argument) {
    hab_job_record& job = *static_cast<hab_job_record*>(argument);
    s32 result = WQ_ERR_NOT_SUPPORTED;  // an unknown kind
    switch (job.kind) {
    case hab_kind_load_item: result = run_load_item(job); break;
    case hab_kind_read_part: result = run_read_part(job); break;
    case hab_kind_child_in_memory_by_index:
    case hab_kind_child_items_by_index:
    case hab_kind_child_in_memory: result = run_open_child(job); break;
    default: break;
    }
    if (result >= 0) {
        job.state.store(hab_state_done, std::memory_order_release);
        return;
    }
    wqTrace("archive loader: %s in %s failed (%d)\n", job.name, kArchiveNames[job.archive_number], result);
    // A failed job holds nothing: what a child job had opened or loaded goes back now.
    if (job.kind >= hab_kind_child_in_memory_by_index) release_child(job);
    job.buffer = nullptr;
    job.size = 0;
    job.state.store(hab_state_failed, std::memory_order_release);
}

// ---------------------------------------------------------------------------------------
// Starting jobs (main thread)

void wait_for_loader() {
    if (g_loader_thread) wqWaitForThread(g_loader_thread);
}

bool name_fits(const char* name) { return name && std::strlen(name) <= hab_name_max; }

// Waits for the loader's previous run, then fills `job` (releasing what it still held).
// 1 ready to run, 0 refused.
u32 start_job(hab_job_record& job, u32 archive, const char* name, u32 kind) {
    if (archive >= archive_count || !name_fits(name) || !g_loader_thread) {
        if (archive < archive_count && name && !name_fits(name)) wqTrace("archive loader: name too long: %.40s...\n", name);
        return 0;
    }
    wait_for_loader();
    release_results(job);
    job.kind = kind;
    job.archive_number = archive;
    job.archive = g_archives[archive];
    std::strcpy(job.name, name);
    job.state.store(hab_state_busy, std::memory_order_release);
    return 1;
}

u32 run_started(hab_job_record& job) {
    if (wqStartThread(g_loader_thread, loader_main, &job) < 0) {
        wqTrace("archive loader: the loader thread did not start\n");
        clear_record(job);
        return 0;
    }
    return 1;
}

}  // namespace

const hab_loader_calls& hab_kernel_calls() {
    static const hab_loader_calls kernel{
        wqOpenHab,      wqCloseHab,     wqLoadHabItem,    wqLoadHabItemByIndex, wqReleaseHabItem,
        wqFindHabItem,  wqOpenHabItem,  wqGetHabItemSize, wqSeekHabItem,        wqReadHabItem,
        wqCloseHabItem, wqOpenChildHab, wqMalloc,         wqFree,
    };
    return kernel;
}

const hab_loader_calls* hab_set_loader_calls(const hab_loader_calls* replacement) {
    return g_calls.exchange(replacement, std::memory_order_acq_rel);
}

HabArchive* hab_open_archives() {
    hab_close_archives();  // a second start-up must not leak the first one's handles
    g_loader_thread = wqCreateThread(hab_loader_stack_size);
    if (!g_loader_thread) wqTrace("archive loader: no thread: nothing will load\n");
    HabArchive* last = nullptr;
    for (u32 i = 0; i < archive_count; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "%s/%s", hab_data_folder, kArchiveNames[i]);
        g_archives[i] = calls().open_hab(path, 0);
        if (!g_archives[i]) wqTrace("archive loader: cannot open %s\n", path);
        last = g_archives[i];
    }
    return last;
}

void hab_close_archives() {
    wait_for_loader();
    release_results(g_job);
    release_results(g_sync_job);
    for (HabArchive*& archive : g_archives) {
        if (archive) calls().close_hab(archive);
        archive = nullptr;
    }
    if (g_loader_thread) wqReleaseThread(g_loader_thread);
    g_loader_thread = nullptr;
}

const char* hab_archive_name(u32 archive) { return archive < archive_count ? kArchiveNames[archive] : nullptr; }

HabArchive* hab_archive_handle(u32 archive) { return archive < archive_count ? g_archives[archive] : nullptr; }

u32 hab_job_load_item(u32 archive, const char* name) {
    return start_job(g_job, archive, name, hab_kind_load_item) ? run_started(g_job) : 0;
}

u32 hab_job_read_part(u32 archive, const char* name, u32 offset, u32 size) {
    if (!start_job(g_job, archive, name, hab_kind_read_part)) return 0;
    g_job.offset = offset;
    g_job.size = size;
    return run_started(g_job);
}

u32 hab_job_open_child(u32 archive, const char* name, u32 kind) {
    if (kind != hab_kind_child_in_memory_by_index && kind != hab_kind_child_in_memory) return 0;
    return start_job(g_job, archive, name, kind) ? run_started(g_job) : 0;
}

u32 hab_job_open_child_items(u32 archive, const char* name, hab_index_entry* list, u32 count) {
    if (!list && count) return 0;
    if (!start_job(g_job, archive, name, hab_kind_child_items_by_index)) return 0;
    g_job.list = list;
    g_job.list_count = count;
    return run_started(g_job);
}

u32 hab_job_state() { return g_job.state.load(std::memory_order_acquire); }

u32 hab_job_failed() { return hab_job_state() == hab_state_retrying ? 1 : 0; }

u32 hab_job_wait_busy() {
    if (hab_job_state() != hab_state_busy) return 0;
    wqSleep(1);
    return 1;
}

u32 hab_job_wait() {
    wait_for_loader();
    return hab_job_state();
}

void* hab_job_result_buffer() { return hab_job_state() == hab_state_done ? g_job.buffer : nullptr; }

u32 hab_job_result_size() { return hab_job_state() == hab_state_done ? g_job.size : 0; }

void hab_job_release_item() {
    wait_for_loader();
    release_results(g_job);
}

void hab_job_free_part() {
    wait_for_loader();
    release_results(g_job);
}

void hab_job_close_child() {
    wait_for_loader();
    release_results(g_job);
}

HabArchive* hab_take_child_archive() {
    wait_for_loader();
    HabArchive* child = hab_job_state() == hab_state_done ? g_job.child : nullptr;
    if (child) g_job.child = nullptr;
    release_results(g_job);
    return child;
}

u32 hab_load_item_now(u32 archive, const char* name, void** out_buffer, u32* out_size) {
    if (!start_job(g_sync_job, archive, name, hab_kind_load_item) || !run_started(g_sync_job)) return 0;
    wait_for_loader();
    if (g_sync_job.state.load(std::memory_order_acquire) != hab_state_done) {
        clear_record(g_sync_job);
        return 0;
    }
    if (out_size) *out_size = g_sync_job.size;
    if (out_buffer) {
        *out_buffer = g_sync_job.buffer;
        g_sync_job.buffer = nullptr;  // the caller's now
    }
    release_results(g_sync_job);
    return 1;
}
