// Asynchronous file requests: a begin call builds its file command in the request's arena
// and hands it to the request worker; the end call waits for it and reads the results.
#include <windows.h>

#include <cstring>
#include <new>
#include <optional>

#include "files_win32.h"
#include "kernel_internal.h"
#include "request_worker_win32.h"
#include "sync_win32.h"

namespace {

// Four slots of one 4096-byte area use up the 16384-byte arena exactly.
constexpr u32 kSlotCount = 4;
constexpr u32 kArenaSize = 16384;
constexpr u32 kAreaCount = 8;
constexpr u32 kAreaSize = 4096;

enum class SlotState : u32 { free = 0, pending = 1, done = 3 };
// The kind of work lets an end call refuse a slot begun by another kind of call, and tells
// destroyWork which type lies in the area. An overlay slot has no object there.
enum class Work : u32 { none, open, close, read, overlay };

// What a begin call leaves in its area for the end call.
struct OpenWork {
    KernelFile* file = nullptr;
    s32 early = WQ_OK;                       // the result when no command was started
    // Stays empty when the begin call failed early; `early` is then the result. The command lives
    // in the arena rather than on the stack because the worker may still run it after the begin
    // call has returned.
    std::optional<OpenCommand> command;
};
struct CloseWork {
    KernelFile* file = nullptr;
    s32 early = WQ_OK;
    std::optional<CloseCommand> command;
};
struct ReadWork {
    KernelFile* file = nullptr;
    s32 early = WQ_OK;
    std::optional<ReadCommand> command;
};
// A work object is built at the start of its slot's area, so it must fit into one.
static_assert(sizeof(OpenWork) <= kAreaSize && sizeof(CloseWork) <= kAreaSize && sizeof(ReadWork) <= kAreaSize);

struct RequestSlot {
    u8* area = nullptr;
    u32 size = 0;
    SlotState state = SlotState::free;
    Work work = Work::none;
};

}  // namespace

// The request is itself the notifier of its commands, so the worker reports straight to it. The
// slots work as a stack, with `slot_count` as its top and `current` as the position of begin and
// end calls. One begin and end moves the pair slot_count/current from 0/0 to 1/1 while beginning,
// 1/0 once begun, 1/1 while ending and back to 0/0.
struct AsyncRequest final : CommandNotifier {
    void commandFinished() override;  // on the thread that finished the command

    // Nonzero while the request is handed out; liveRequest refuses a handle whose owner is 0.
    u32 owner = 0;
    std::optional<Condition> condition;  // guards the slots
    RequestSlot slots[kSlotCount];
    u32 slot_count = 0;
    u32 current = 0;
    u8* arena = nullptr;
    u32 arena_top = 0;
    u32 area_sizes[kAreaCount] = {};
    u32 area_count = 0;
    AsyncRequest* previous = nullptr;
    // Links the in-use list or the free list, whichever holds the request; `previous` serves the
    // in-use list alone.
    AsyncRequest* next = nullptr;
};

namespace {

struct RequestSystem {
    bool started = false;
    AsyncRequest* requests = nullptr;
    u32 count = 0;
    AsyncRequest* free_list = nullptr;
    AsyncRequest* in_use = nullptr;
};

RequestSystem g_requests;

std::recursive_mutex& lock() { return kernelGlobalLock(); }

// A handle counts as live when it lies inside the request array, exactly on an element, and that
// element is handed out. The address is checked before `owner` is read, so a foreign pointer is
// not followed.
AsyncRequest* liveRequest(AsyncRequest* handle) {
    std::lock_guard guard(lock());
    RequestSystem& s = g_requests;
    if (!handle || !s.requests) return nullptr;
    const uintptr_t at = reinterpret_cast<uintptr_t>(handle);
    const uintptr_t first = reinterpret_cast<uintptr_t>(s.requests);
    if (at < first || at >= first + u64(s.count) * sizeof(AsyncRequest) || (at - first) % sizeof(AsyncRequest))
        return nullptr;
    return handle->owner ? handle : nullptr;
}

// The arena hands out areas rounded up to 16 bytes, at most eight, given back in reverse.
u8* arenaTake(AsyncRequest& r, u32 size) {
    // A size of 20 becomes 32, while 4096 stays 4096. The room is tested by subtraction, which
    // cannot wrap because arena_top does not pass kArenaSize.
    const u32 rounded = (size + 15) & ~15u;
    if (r.area_count >= kAreaCount || kArenaSize - r.arena_top < rounded) return nullptr;
    u8* area = r.arena + r.arena_top;
    r.arena_top += rounded;
    r.area_sizes[r.area_count++] = rounded;
    return area;
}

void arenaGiveBack(AsyncRequest& r) {
    if (r.area_count == 0) return;
    // Takes back the newest area whatever slot it belonged to, so slots must be released from the
    // newest down.
    r.arena_top -= r.area_sizes[--r.area_count];
}

// Reserves the next slot: 0, -55 or -56 (a command is still pending, or no room).
s32 beginSlot(AsyncRequest* handle, Work work, RequestSlot** out) {
    AsyncRequest* r = liveRequest(handle);
    if (!r) return WQ_ERR_NULL_REQUEST;
    r->condition->enter();
    s32 result = WQ_ERR_REQUEST_ORDER;
    // The two indexes are equal when nothing is begun or while a begin call is still under way.
    // After a finished begin they are 1 and 0, so a second begin gets the order error until the
    // first is ended.
    if (r->current == r->slot_count && r->slot_count < kSlotCount) {
        if (u8* area = arenaTake(*r, kAreaSize)) {
            RequestSlot& slot = r->slots[r->slot_count];
            slot = RequestSlot{area, kAreaSize, SlotState::pending, work};
            ++r->slot_count;
            ++r->current;
            *out = &slot;
            result = WQ_OK;
        }
    }
    r->condition->leave();
    return result;
}

// After the command was handed over: the slot stays pending until the notification.
void beginDone(AsyncRequest& r, bool completed_at_once) {
    r.condition->enter();
    // Without a command no notification will come, so the slot is marked here or its end call
    // would wait forever.
    if (completed_at_once) {
        r.slots[r.slot_count - 1].state = SlotState::done;
        r.condition->broadcast();
    }
    // Lowers the index onto the new slot, which is where the end, wait and completion calls look.
    --r.current;
    r.condition->leave();
}

// Waits for the slot above the current index: 0, -55, -56 (nothing begun, or another kind).
s32 endSlot(AsyncRequest* handle, Work work, AsyncRequest** out_request, RequestSlot** out_slot) {
    AsyncRequest* r = liveRequest(handle);
    if (!r) return WQ_ERR_NULL_REQUEST;
    r->condition->enter();
    // Checked before any waiting, so an end call of the wrong kind returns at once and leaves the
    // slot to the right one.
    if (r->current >= r->slot_count || r->slots[r->current].work != work) {
        r->condition->leave();
        return WQ_ERR_REQUEST_ORDER;
    }
    RequestSlot& slot = r->slots[r->current];
    while (slot.state != SlotState::done) r->condition->wait();
    // Moves past the slot while its results are collected, so a further end call finds nothing to
    // end; releaseSlot lowers the index again.
    ++r->current;
    r->condition->leave();
    *out_request = r;
    *out_slot = &slot;
    return WQ_OK;
}

// What an end call does with the results, also when a request is released before its end:
// a record the caller never received is given back.
s32 finishOpen(OpenWork& w, KernelFile** out_file) {
    const s32 result = w.command ? w.command->result() : w.early;
    if (out_file) *out_file = nullptr;
    // A failed open leaves no file for the caller, so its record is freed here. There is none when
    // the path was null or no record could be taken.
    if (result < 0) {
        if (w.file) fileFree(w.file);
        return result;
    }
    // The open succeeded but nobody can receive the file, so it is closed rather than leaked.
    // discardSlot relies on this by passing null.
    if (!out_file) {
        wqCloseFile(w.file);
        return WQ_ERR_NULL_ARGUMENT;
    }
    *out_file = w.file;
    return result;
}

// The record is freed here and not in the begin call, whether or not the command succeeded. The
// result can still be read afterwards because the command lives in the arena, not in the record.
s32 finishClose(CloseWork& w) {
    if (!w.file) return w.early;
    w.file->device_file = nullptr;  // the command gave it back
    w.file->device = nullptr;
    fileEndBackgroundLoad(w.file);
    fileFree(w.file);
    return w.command ? w.command->result() : w.early;
}

s32 finishRead(ReadWork& w, u32* out_count) {
    const u32 count = w.command ? w.command->count() : 0;
    const s32 result = w.command ? w.command->result() : w.early;
    if (out_count) *out_count = count;
    // The count is reported for a failed read too, but the total of bytes read grows on success
    // alone.
    if (w.command && result >= 0) fileAddBytesRead(count);
    return result;
}

// Ends a finished slot's work when no end call will collect its results.
void discardSlot(RequestSlot& slot) {
    if (slot.work == Work::open) finishOpen(*reinterpret_cast<OpenWork*>(slot.area), nullptr);
    else if (slot.work == Work::close) finishClose(*reinterpret_cast<CloseWork*>(slot.area));
}

// The work objects were built with placement new, so their destructors must be run by hand before
// the area is given back.
void destroyWork(RequestSlot& slot) {
    switch (slot.work) {
    case Work::open: reinterpret_cast<OpenWork*>(slot.area)->~OpenWork(); break;
    case Work::close: reinterpret_cast<CloseWork*>(slot.area)->~CloseWork(); break;
    case Work::read: reinterpret_cast<ReadWork*>(slot.area)->~ReadWork(); break;
    default: break;
    }
}

// The slot being ended is the newest one, so arenaGiveBack frees the matching area. Both indexes
// drop together, which makes them equal again and lets the next begin through.
void releaseSlot(AsyncRequest& r, RequestSlot& slot) {
    r.condition->enter();
    destroyWork(slot);
    arenaGiveBack(r);
    slot = RequestSlot{};
    --r.slot_count;
    --r.current;
    r.condition->leave();
}

// Waits for every pending command, then ends what no end call collected, so neither the
// arena nor a file record is given up while the worker may still write to them.
void retireRequest(AsyncRequest& r) {
    r.condition->enter();
    for (u32 i = 0; i < r.slot_count; ++i)
        while (r.slots[i].state == SlotState::pending) r.condition->wait();
    r.condition->leave();
    // Runs from the newest slot down to match the arena's order. discardSlot comes before
    // destroyWork because it reads the result out of the work object.
    while (r.slot_count > 0) {
        RequestSlot& slot = r.slots[r.slot_count - 1];
        discardSlot(slot);
        destroyWork(slot);
        arenaGiveBack(r);
        slot = RequestSlot{};
        --r.slot_count;
    }
    r.current = 0;
    kernelRelease(r.arena);
    r.arena = nullptr;
    r.arena_top = 0;
    // The condition exists from wqCreateRequest to here; the next create builds a fresh one.
    r.condition.reset();
}

void releaseAll() {
    RequestSystem& s = g_requests;
    while (s.in_use) wqReleaseRequest(s.in_use);
    // The requests were built with placement new in kernel memory, so they are destroyed by hand
    // before the block is released. The loop above has already retired those in use.
    for (u32 i = 0; i < s.count; ++i) s.requests[i].~AsyncRequest();
    kernelRelease(s.requests);
    s.requests = nullptr;
    s.count = 0;
    s.free_list = nullptr;
}

}  // namespace

// The open slots from the newest down are done now; whoever waits is woken.
void AsyncRequest::commandFinished() {
    condition->enter();
    // With slot_count 3 this visits 2, 1 and 0, and with 0 nothing, so the unsigned index does not
    // run below zero.
    for (u32 i = slot_count; i-- > 0;)
        if (slots[i].state == SlotState::pending) slots[i].state = SlotState::done;
    condition->broadcast();
    condition->leave();
}

// Starting allocates no requests; until wqInitializeRequest makes the array, wqCreateRequest
// returns null.
s32 requestSystemStart() {
    g_requests.started = true;
    return WQ_OK;
}

void requestSystemStop() {
    releaseAll();
    g_requests.started = false;
}

WQ_API s32 wqInitializeRequest(u32 count) {
    RequestSystem& s = g_requests;
    if (!s.started) return WQ_ERR_NO_REQUEST_SYSTEM;
    if (s.in_use) return WQ_ERR_REQUEST_ORDER;  // the old array still serves requests
    // An idle array from an earlier call is dropped before the new one is made, so a count of 0
    // simply removes it, and a failed allocation leaves no requests at all.
    releaseAll();
    if (count == 0) return WQ_OK;
    // The product is formed in 64 bits, so a huge count cannot wrap into a small allocation; a
    // size beyond 32 bits is reported as out of memory.
    const u64 bytes = u64(count) * sizeof(AsyncRequest);
    void* memory = bytes <= 0xFFFFFFFFu ? kernelAllocate(u32(bytes)) : nullptr;
    if (!memory) return WQ_ERR_NO_MEMORY;
    std::lock_guard guard(lock());
    s.requests = static_cast<AsyncRequest*>(memory);
    for (u32 i = 0; i < count; ++i) new (&s.requests[i]) AsyncRequest;
    for (u32 i = 0; i < count; ++i) s.requests[i].next = i + 1 < count ? &s.requests[i + 1] : nullptr;
    s.free_list = &s.requests[0];
    s.count = count;
    return WQ_OK;
}

WQ_API AsyncRequest* wqCreateRequest() {
    RequestSystem& s = g_requests;
    AsyncRequest* r = nullptr;
    {
        std::lock_guard guard(lock());
        r = s.free_list;
        if (!r) return nullptr;
        // Off the free list the request belongs to this call alone, so the arena can be allocated
        // without holding the lock. Its owner is still 0, so the handle is not live yet.
        s.free_list = r->next;
    }
    r->arena = static_cast<u8*>(kernelAllocate(kArenaSize));
    std::lock_guard guard(lock());
    // Without an arena the request goes back to the free list, where a later call may try again.
    if (!r->arena) {
        r->next = s.free_list;
        s.free_list = r;
        return nullptr;
    }
    r->condition.emplace();
    r->owner = 1;
    r->slot_count = r->current = r->arena_top = r->area_count = 0;
    r->previous = nullptr;
    r->next = s.in_use;
    if (s.in_use) s.in_use->previous = r;
    s.in_use = r;
    return r;
}

// A pending command is waited for first: the worker may still write into the arena.
WQ_API s32 wqReleaseRequest(AsyncRequest* request) {
    AsyncRequest* r = liveRequest(request);
    if (!r) return WQ_ERR_NULL_REQUEST;
    // Runs before the lock is taken here, as it may wait for a long command, and while `owner` is
    // still set.
    retireRequest(*r);
    RequestSystem& s = g_requests;
    std::lock_guard guard(lock());
    // From here the old handle is refused, until wqCreateRequest hands the same element out again.
    r->owner = 0;
    if (r->previous) r->previous->next = r->next;
    else s.in_use = r->next;
    if (r->next) r->next->previous = r->previous;
    r->previous = nullptr;
    r->next = s.free_list;
    s.free_list = r;
    return WQ_OK;
}

// Does not wait for the command. A request with nothing begun counts as completed, while a handle
// that is not live gives 0.
WQ_API int wqIsRequestCompleted(AsyncRequest* request) {
    AsyncRequest* r = liveRequest(request);
    if (!r) return 0;
    r->condition->enter();
    const bool completed = r->current >= r->slot_count || r->slots[r->current].state == SlotState::done;
    r->condition->leave();
    return completed ? 1 : 0;
}

// Leaves the slot in place: the matching end call is still needed to collect the result and free
// the slot.
WQ_API s32 wqWaitForRequestCompletion(AsyncRequest* request) {
    AsyncRequest* r = liveRequest(request);
    if (!r) return WQ_ERR_NULL_REQUEST;
    r->condition->enter();
    if (r->current >= r->slot_count) {
        r->condition->leave();
        return WQ_ERR_REQUEST_ORDER;
    }
    while (r->slots[r->current].state != SlotState::done) r->condition->wait();
    r->condition->leave();
    return WQ_OK;
}

WQ_API void wqUpdateAllRequests() {}  // every command of this system finishes on its own

// A negative result means no slot was reserved and no end call is due. Failures after that point,
// such as a null path, are kept in `early` while this call returns 0, and wqEndOpenFile reports
// them.
WQ_API s32 wqBeginOpenFile(const char* path, u32 mode, u32 attribute, AsyncRequest* request) {
    RequestSlot* slot = nullptr;
    const s32 status = beginSlot(request, Work::open, &slot);
    if (status < 0) return status;
    AsyncRequest& r = *liveRequest(request);
    auto* w = new (slot->area) OpenWork;
    if (!path) w->early = WQ_ERR_NULL_ARGUMENT;
    else if (!(w->file = fileTake(path))) w->early = WQ_ERR_NO_FREE_RECORD;
    char device_path[kDevicePathSize];
    u32 tries = 0;
    if (w->file) {
        w->early = filePrepareOpen(w->file, device_path, &tries);
        if (w->early >= 0)
            w->command.emplace(w->file->device, w->file->device_file, device_path, mode, attribute, tries);
    }
    // The command may already be finished when this returns, having run on this thread or quickly
    // on the worker. commandFinished has then marked the slot done, and beginDone just lowers the
    // index.
    if (w->command) runFileCommand(*w->command, 1, &r);
    beginDone(r, !w->command);
    return WQ_OK;
}

WQ_API s32 wqEndOpenFile(KernelFile** out_file, AsyncRequest* request) {
    // Cleared first, so that an end call refused by endSlot also leaves null and not a stale
    // pointer.
    if (out_file) *out_file = nullptr;
    AsyncRequest* r = nullptr;
    RequestSlot* slot = nullptr;
    const s32 status = endSlot(request, Work::open, &r, &slot);
    if (status < 0) return status;
    // The result must be taken before releaseSlot destroys the work object it comes from.
    const s32 result = finishOpen(*reinterpret_cast<OpenWork*>(slot->area), out_file);
    releaseSlot(*r, *slot);
    return result;
}

WQ_API s32 wqBeginCloseFile(KernelFile* file, AsyncRequest* request) {
    RequestSlot* slot = nullptr;
    const s32 status = beginSlot(request, Work::close, &slot);
    if (status < 0) return status;
    AsyncRequest& r = *liveRequest(request);
    auto* w = new (slot->area) CloseWork;
    w->file = fileRecord(file);
    if (!w->file) {
        w->early = WQ_ERR_BAD_HANDLE;
    } else {
        fileEndBackgroundLoad(w->file);  // its thread must be done with the device file first
        // A record without a device file needs no command: `early` stays WQ_OK, and the end call
        // just frees the record.
        if (w->file->device_file) w->command.emplace(w->file->device_file);
    }
    if (w->command) runFileCommand(*w->command, 1, &r);
    beginDone(r, !w->command);
    return WQ_OK;
}

WQ_API s32 wqEndCloseFile(AsyncRequest* request) {
    AsyncRequest* r = nullptr;
    RequestSlot* slot = nullptr;
    const s32 status = endSlot(request, Work::close, &r, &slot);
    if (status < 0) return status;
    const s32 result = finishClose(*reinterpret_cast<CloseWork*>(slot->area));
    releaseSlot(*r, *slot);
    return result;
}

// The command keeps working on `buffer` and the device file after this returns, so the caller must
// leave both alone until the request is completed.
WQ_API s32 wqBeginReadFile(KernelFile* file, void* buffer, u32 size, AsyncRequest* request) {
    RequestSlot* slot = nullptr;
    const s32 status = beginSlot(request, Work::read, &slot);
    if (status < 0) return status;
    AsyncRequest& r = *liveRequest(request);
    auto* w = new (slot->area) ReadWork;
    w->file = fileRecord(file);
    if (!w->file) w->early = WQ_ERR_BAD_HANDLE;
    else if (!w->file->device_file) w->early = WQ_ERR_NO_DEVICE;
    else if (!buffer) w->early = WQ_ERR_NULL_ARGUMENT;
    else w->command.emplace(w->file->device_file, buffer, size, fileTries(w->file));
    if (w->command) runFileCommand(*w->command, 1, &r);
    beginDone(r, !w->command);
    return WQ_OK;
}

WQ_API s32 wqEndReadFile(u32* out_count, AsyncRequest* request) {
    if (out_count) *out_count = 0;
    AsyncRequest* r = nullptr;
    RequestSlot* slot = nullptr;
    const s32 status = endSlot(request, Work::read, &r, &slot);
    if (status < 0) return status;
    const s32 result = finishRead(*reinterpret_cast<ReadWork*>(slot->area), out_count);
    releaseSlot(*r, *slot);
    return result;
}

// No command is started; the slot is marked done at once, so overlays follow the same order of
// begin and end as files.
WQ_API s32 wqBeginLoadOverlay(const void*, const void*, AsyncRequest* request) {
    RequestSlot* slot = nullptr;
    const s32 status = beginSlot(request, Work::overlay, &slot);
    if (status < 0) return status;
    beginDone(*liveRequest(request), true);
    return WQ_OK;
}

namespace {
s32 endOverlay(AsyncRequest* request) {
    AsyncRequest* r = nullptr;
    RequestSlot* slot = nullptr;
    const s32 status = endSlot(request, Work::overlay, &r, &slot);
    if (status < 0) return status;
    // The slot is given back although the load is unsupported, so the request can be used again.
    releaseSlot(*r, *slot);
    return WQ_ERR_NOT_SUPPORTED;  // there are no overlays on this platform
}
}  // namespace

WQ_API s32 wqEndLoadOverlayForDebug(const void*, AsyncRequest* request) { return endOverlay(request); }
WQ_API s32 wqEndLoadOverlayForRelease(const void*, AsyncRequest* request) { return endOverlay(request); }
