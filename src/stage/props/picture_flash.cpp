// The picture flash: a picture shown at the foot of the screen for 150 frames, fading over its
// last 15. On stage 5 a new flash replaces the one showing.
#include "game_state.h"
#include "prop_services.h"
#include "sprites.h"
#include "task_tree.h"
#include "wq_kernel.h"

u8 g_picture_flash_count = 0;

namespace {

constexpr s32 flash_frames = 150;
constexpr s32 fade_frames = 15;
constexpr u32 replacing_stage = 5;
constexpr u32 handles_max = 32;

struct picture_flash {
    task_header task;
    u32 picture;
    s32 counter;
};

// The flashes alive, as checked handles: the count is taken from them, so a flash freed with
// its scene (never reaching its own end) is not counted on, and a later flash on stage 5 is
// not taken for the second of two.
struct flash_handle {
    task_header* task;
    u32 serial;
};
flash_handle g_handles[handles_max];

void recount() {
    u32 live = 0;
    for (flash_handle& h : g_handles) {
        if (h.task && !task_checked(h.task, h.serial)) h = {};
        if (h.task) ++live;
    }
    g_picture_flash_count = u8(live);
}

void forget(task_header* task) {
    for (flash_handle& h : g_handles)
        if (h.task == task) h = {};
    recount();
}

} // namespace

void picture_flash_run(task_header* task) {
    picture_flash* f = reinterpret_cast<picture_flash*>(task);
    ++f->counter;
    recount();
    if (f->counter > flash_frames || (g_stage == replacing_stage && g_picture_flash_count > 1)) {
        forget(task);
        task_end_current();
        return;
    }
    sprite_params s{};
    s.picture = s32(f->picture);
    s.x = 320.0f;
    s.y = 378.0f;
    s.depth = 0.001f;
    s.scale_x = s.scale_y = 1.0f;
    s.u1 = s.v1 = 1.0f;
    s.colour = 0;
    s.alpha = f->counter >= flash_frames - fade_frames ? f32(flash_frames - f->counter) / f32(fade_frames) : 1.0f;
    s.blend = -1;
    s.flags = 10;
    sprite_draw_params(s);
}

void picture_flash_spawn(u32 picture_id) {
    task_header* t = task_create(picture_flash_run, sizeof(picture_flash));
    if (!t) return;   // the task heap traced it
    task_clear_work(t);
    picture_flash* f = reinterpret_cast<picture_flash*>(t);
    f->picture = picture_id;
    recount();
    for (flash_handle& h : g_handles) {
        if (h.task) continue;
        h = { t, t->serial };
        ++g_picture_flash_count;
        return;
    }
    wqTrace("picture flash: more than %u at once, one not counted\n", handles_max);
}
