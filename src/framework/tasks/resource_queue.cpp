#include "resource_queue.h"

#include <iterator>

#include "archive_loader.h"
#include "camera_paths.h"
#include "game_state.h"
#include "game_update.h"
#include "model_bank.h"
#include "picture_groups.h"
#include "wq_kernel.h"

namespace {

s32 res_job_end_now(res_job&) { return res_job_done; }

const res_job_handler res_job_handlers[] = {
    model_job_load,               // 0
    model_job_load,               // 1
    model_job_unload,             // 2
    model_job_load_group,         // 3
    model_job_unload_group,       // 4
    model_job_unload_all,         // 5
    picture_job_load_group,       // 6
    picture_job_unload_group,     // 7
    motion_job_load_set,          // 8
    motion_job_unload_set,        // 9
    motion_job_unload_all,        // 10
    path_job,                     // 11
    res_job_end_now,              // 12..19: no request queues these
    res_job_end_now,
    res_job_end_now,
    res_job_end_now,
    res_job_end_now,
    res_job_end_now,
    res_job_end_now,
    res_job_end_now,
    res_job_sound_archive_open,   // 20
    res_job_sound_archive_close,  // 21
    res_sound_archives_close_all, // 22
};
static_assert(std::size(res_job_handlers) == res_job_type_count);

res_job_handler g_test_handlers[res_job_type_count];

res_job g_slots[res_queue_slots];
u32 g_head;
u32 g_tail;
// The head job has had steps and is not finished: it may hold the archive loader, so it is
// finished before anything else runs out of order.
bool g_head_started;

u32 ring_next(u32 i) { return (i + 1) % res_queue_slots; }
u32 ring_previous(u32 i) { return (i + res_queue_slots - 1) % res_queue_slots; }

u32 queue_count() { return (g_tail + res_queue_slots - g_head) % res_queue_slots; }

res_job_handler handler_for(u32 type) {
    if (type >= res_job_type_count) {   // a damaged record: its job ends
        wqTrace("resource job of unknown type %u ended\n", type);
        return res_job_end_now;
    }
    return g_test_handlers[type] ? g_test_handlers[type] : res_job_handlers[type];
}

s32 run_step(res_job& job) { return handler_for(job.type)(job); }

void run_to_completion(res_job& job) {
    app_status_set_mode(0);
    while (run_step(job) != res_job_done) {
    }
    app_status_set_mode(1);
}

// Jobs run outside the ring: the job is taken out before its handler runs, so that a handler
// that queues jobs, or runs the queue itself (the model bank's reset waits for every job), meets
// a consistent ring that no longer holds the job being run.
bool take_head(res_job& out) {
    if (g_head == g_tail) return false;
    out = g_slots[g_head];
    g_head = ring_next(g_head);
    g_head_started = false;
    return true;
}

// The ring has no room for a 64th job (head would meet tail and every waiting job would read
// as gone): a full ring finishes its head job first. A stage start alone queues about forty.
void make_room() {
    while (queue_count() == res_queue_slots - 1) res_finish_head();
}

void push_tail(const res_job& job) {
    make_room();
    g_slots[g_tail] = job;
    g_tail = ring_next(g_tail);
}

void push_head(const res_job& job, bool started) {
    make_room();
    g_head = ring_previous(g_head);
    g_slots[g_head] = job;
    g_head_started = started;
}

// Runs the jobs of types first..last to completion and keeps the others waiting in their order.
// The head job is finished first only when steps have begun it (it may hold the archive
// loader); a head job not yet begun is sorted like every other, so a motion load at the head
// stays queued while the models and pictures behind it load. Jobs that the runs queue are kept
// after the waiting ones, and those of the selected types are run too, so that when the wait
// returns none is left.
void wait_for_types(u32 first, u32 last) {
    auto selected = [=](const res_job& job) { return job.type >= first && job.type <= last; };
    if (g_head_started) res_finish_head();
    for (;;) {
        res_job waiting[res_queue_slots];
        u32 count = 0;
        while (take_head(waiting[count])) ++count;
        for (u32 i = 0; i < count; ++i) {
            if (!selected(waiting[i])) push_tail(waiting[i]);
        }
        bool ran = false;
        for (u32 i = 0; i < count; ++i) {
            if (selected(waiting[i])) {
                run_to_completion(waiting[i]);
                ran = true;
            }
        }
        if (!ran) return;
    }
}

// Game modes 6, 7 and 12 show picture group 541 in place of 520, 526 and 527.
bool picture_group_swapped(u32 group) { return group == 520 || group == 526 || group == 527; }
constexpr u32 picture_group_swap_target = 541;

struct sound_archive_slot {
    const char* name;
    u32 state;
    HabArchive* handle;
};

sound_archive_slot g_sound_archives[res_sound_archive_count] = {
    {"S000.HAB", 0, nullptr}, {"SE00.HAB", 0, nullptr}, {"SE01.HAB", 0, nullptr},
    {"SE02.HAB", 0, nullptr}, {"SE03.HAB", 0, nullptr}, {"SE04.HAB", 0, nullptr},
    {"SE05.HAB", 0, nullptr}, {"SE06.HAB", 0, nullptr}, {"SE07.HAB", 0, nullptr},
    {"SE08.HAB", 0, nullptr}, {"SE09.HAB", 0, nullptr}, {"SE10.HAB", 0, nullptr},
    {"SE11.HAB", 0, nullptr}, {"SE12.HAB", 0, nullptr}, {"SE13.HAB", 0, nullptr},
    {"SE14.HAB", 0, nullptr}, {"SE15.HAB", 0, nullptr}, {"SE16.HAB", 0, nullptr},
    {"SE17.HAB", 0, nullptr}, {"SE18.HAB", 0, nullptr},
};

constexpr u32 sound_archive_open = 2;

void sound_archive_close(sound_archive_slot& slot) {
    if (slot.handle) wqCloseHab(slot.handle);
    slot.handle = nullptr;
    slot.state = 0;
}

// The game opens no sound archive: the open job ends in its first phase. The second phase
// takes over a child archive that a loader job opened.
s32 sound_archive_open_request(res_job&) { return res_job_done; }

s32 sound_archive_open_finish(res_job& job) {
    if (hab_job_wait_busy()) return 1;
    // The loader retries a failing call by itself; waiting for its thread covers those retries.
    HabArchive* child = nullptr;
    if (hab_job_wait() == hab_state_done) {
        child = hab_take_child_archive();
    } else {
        hab_job_close_child();
    }
    if (!child) return res_job_done;
    sound_archive_slot& slot = g_sound_archives[job.argument];
    if (slot.handle) {   // already open: keep the first handle rather than lose it
        wqCloseHab(child);
        return res_job_done;
    }
    slot.handle = child;
    slot.state = sound_archive_open;
    return res_job_done;
}

const res_job_handler sound_archive_open_phases[] = {sound_archive_open_request, sound_archive_open_finish};

bool sound_archive_index_valid(u32 index) {
    if (index < res_sound_archive_count) return true;
    wqTrace("sound archive %u does not exist\n", index);
    return false;
}

}  // namespace

void res_queue_add(u32 type, u32 argument) { push_tail(res_job{type, 0, argument, 0}); }

void res_request_model(u32 model_id) {
    res_queue_add(model_kind(model_id) == 0x102 ? res_job_model_load_kind0 : res_job_model_load, model_id);
}
void res_request_model_unload(u32 model_id) { res_queue_add(res_job_model_unload, model_id); }
void res_request_model_group(u32 group) { model_group_request(group); }
void res_request_model_group_unload(u32 group) { model_group_request_unload(group); }
void res_request_model_unload_all() { res_queue_add(res_job_model_unload_all, 0); }

void res_request_picture_group(u32 group) {
    if ((g_game_mode == 6 || g_game_mode == 7 || g_game_mode == 12) && picture_group_swapped(group)) {
        group = picture_group_swap_target;
    }
    res_queue_add(res_job_picture_group_load, group);
}

// Game mode 7 loads 541 in place of 520, 526 and 527 but unloads the group it is given. All
// four groups are resident, and the unload handler never unloads a resident group, so naming
// 541 here would change nothing; the request keeps the group it was given, as modes other than
// 6 and 12 do.
void res_request_picture_group_unload(u32 group) {
    if ((g_game_mode == 6 || g_game_mode == 12) && picture_group_swapped(group)) {
        group = picture_group_swap_target;
    }
    res_queue_add(res_job_picture_group_unload, group);
}

void res_request_motion_set(u32 set) { res_queue_add(res_job_motion_set_load, set); }
void res_request_motion_set_unload(u32 set) { res_queue_add(res_job_motion_set_unload, set); }
void res_request_motion_unload_all() { res_queue_add(res_job_motion_unload_all, 0); }
void res_request_path(u32 path_file) { res_queue_add(res_job_path_load, path_file); }
void res_request_sound_archive(u32 index) { res_queue_add(res_job_sound_archive_open_type, index); }
void res_request_sound_archive_close(u32 index) { res_queue_add(res_job_sound_archive_close_type, index); }
void res_request_sound_archive_close_all() { res_queue_add(res_job_sound_archive_close_all_type, 0); }

void res_request_motion_set_now(u32 set) {
    // On an empty queue this is the same as a plain request.
    res_finish_head();
    push_head(res_job{res_job_motion_set_load, 0, set, 0}, false);
}

void res_unload_picture_group_now(u32 group) {
    res_job job{res_job_picture_group_unload, 0, group, 0};
    run_step(job);
}

u32 res_queue_step() {
    res_job job;
    if (!take_head(job)) return 0;
    if (run_step(job) != res_job_done) push_head(job, true);
    return g_head != g_tail;
}

u32 res_queue_frame() {
    u32 remaining = 0;
    for (u32 i = 0; i < res_queue_steps_per_frame; ++i) {
        remaining = res_queue_step();
        if (!remaining) break;
    }
    return remaining;
}

void res_finish_head() {
    res_job job;
    if (take_head(job)) run_to_completion(job);
}

// Until the ring is empty, so that jobs queued by the jobs being run are run too.
void res_wait_all() {
    res_job job;
    while (take_head(job)) run_to_completion(job);
}

void res_wait_models_pictures() { wait_for_types(res_job_model_load_kind0, res_job_picture_group_unload); }
void res_wait_motions() { wait_for_types(res_job_motion_set_load, res_job_motion_unload_all); }

void res_wait_all_if_pending() {
    if (g_head != g_tail) res_wait_all();
}

void res_queue_reset() {
    res_wait_all();
    g_head = 0;
    g_tail = 0;
    g_head_started = false;
}

void res_release_all() {
    res_queue_reset();
    motion_bank_reset();
    path_bank_reset();
    res_reset_models();
    picture_groups_drop_released();   // their textures went with the models' reset
    sprite_reset_draw_options();
    res_sound_archives_reset();
}

u32 res_queue_count() { return queue_count(); }

const res_job* res_queue_job(u32 position) {
    if (position >= queue_count()) return nullptr;
    return &g_slots[(g_head + position) % res_queue_slots];
}

const char* res_sound_archive_name(u32 index) {
    return index < res_sound_archive_count ? g_sound_archives[index].name : nullptr;
}

u32 res_sound_archive_state(u32 index) {
    return index < res_sound_archive_count ? g_sound_archives[index].state : 0;
}

HabArchive* res_sound_archive_handle(u32 index) {
    return index < res_sound_archive_count ? g_sound_archives[index].handle : nullptr;
}

// The slots start cleared (static data), so every reset may close what they hold; no set-up
// flag is needed to tell cleared slots from unset ones.
void res_sound_archives_reset() {
    for (sound_archive_slot& slot : g_sound_archives) sound_archive_close(slot);
}

s32 res_job_sound_archive_open(res_job& job) {
    if (!sound_archive_index_valid(job.argument) || job.phase >= std::size(sound_archive_open_phases)) {
        return res_job_done;
    }
    return sound_archive_open_phases[job.phase](job);
}

s32 res_job_sound_archive_close(res_job& job) {
    if (sound_archive_index_valid(job.argument)) sound_archive_close(g_sound_archives[job.argument]);
    return res_job_done;
}

s32 res_sound_archives_close_all(res_job&) {
    for (sound_archive_slot& slot : g_sound_archives) sound_archive_close(slot);
    return res_job_done;
}

void res_queue_set_handler_for_test(u32 type, res_job_handler handler) {
    if (type < res_job_type_count) g_test_handlers[type] = handler;
}

void res_sound_archive_set_for_test(u32 index, HabArchive* archive) {
    if (index >= res_sound_archive_count) return;
    g_sound_archives[index].handle = archive;
    g_sound_archives[index].state = archive ? sound_archive_open : 0;
}
