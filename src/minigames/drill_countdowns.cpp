// Area 21's walkers: a zombie that walks in for a time (state 14) shows the seconds of its walk
// over the field, its word shown but not typeable, then a fading "go" when it turns to attack.
// The numbers are the mini games' HUD digits, loaded with the drill controller.
#include <cmath>

#include "actor_record.h"
#include "drill_mode.h"
#include "framework_services.h"
#include "minigame_pictures.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_services.h"
#include "task_tree.h"
#include "word_target.h"

namespace {

constexpr s16 state_walk_timed = 14;
constexpr u32 counting_class = word_class_not_typeable | word_class_always_active;
constexpr u32 cue_tick = 0xa00a9;
constexpr s32 go_frames = 60;
// Over the field, clear of the HUD's values (y 16 and 80) and of the zombies' word panels, and
// behind the panels, so that a number never hides a word.
constexpr f32 number_y = 118.0f, number_depth = 30.0f, number_scale = 2.0f;

// The walkers seen lately, held by handle: a walker may end meanwhile.
struct walker {
    task_header* task;
    u32 serial;
    s32 go;          // frames left of the fading "go" once the walk is over
    u32 counting;
    f32 x;           // where its number stands on the screen
};
walker walkers[8];

walker* slot_of(actor* a) {
    walker* free_slot = nullptr;
    for (walker& w : walkers) {
        if (w.task == &a->task && w.serial == a->task.serial) return &w;
        if (!w.task && !free_slot) free_slot = &w;
    }
    if (free_slot) *free_slot = { &a->task, a->task.serial, 0, 0, 0.0f };
    return free_slot;   // null with every slot taken: that walker shows no number
}

f32 screen_x(const actor& a, f32 fallback) {
    const f32 z = a.view_pos[2];
    if (!(z < 0.0f)) return fallback;   // behind the eye (NaN too)
    const f32 x = a.view_pos[0] * g_focal_scale / z;
    return x > -280.0f && x < 280.0f ? 320.0f + x : fallback;
}

void draw_number(const drill_countdown_look& l, f32 x) {
    if (!l.picture) return;
    const f32 half = 16.0f * number_scale;
    sprite_draw_alpha(l.picture, x - half, number_y, number_depth, number_scale, number_scale, l.alpha, 5);
}

} // namespace

drill_countdown_look drill_countdown_at(s32 timer) {
    if (timer < 1 || timer > 180) return {};
    const s32 seconds = (timer + 59) / 60;
    const f32 alpha = f32((timer - 1) % 60 + 1) / 60.0f;   // full at each second's first frame
    const u32 cue = timer == 179 || timer == 119 || timer == 59 ? cue_tick : 0;
    return { u32(minigame_picture_time_digit0 + seconds), alpha, cue };
}

drill_countdown_look drill_countdown_go(s32 frames_left) {
    if (frames_left < 1 || frames_left > go_frames) return {};
    return { minigame_picture_go, f32(frames_left) / f32(go_frames), 0 };
}

void drill_countdowns_clear() {
    for (walker& w : walkers) w = walker{};
}

void drill_draw_countdowns() {
    for (actor* t : g_target_table) {
        if (!t || !(t->flags & actor_alive) || t->state != state_walk_timed) continue;
        walker* w = slot_of(t);
        if (!w) continue;
        w->counting = 1;
        t->word_class |= counting_class;
        w->x = screen_x(*t, w->x ? w->x : 320.0f);
        const drill_countdown_look l = drill_countdown_at(t->timer);
        if (l.cue) sound_play_cue(l.cue);
        draw_number(l, w->x);
    }
    for (walker& w : walkers) {
        if (!w.task) continue;
        actor* a = reinterpret_cast<actor*>(task_checked(w.task, w.serial));
        if (!a) {
            w = walker{};
            continue;
        }
        if (w.counting && a->state != state_walk_timed) {
            w.counting = 0;
            a->word_class &= ~counting_class;
            w.go = go_frames;
        }
        if (w.counting) continue;
        draw_number(drill_countdown_go(w.go), w.x);
        if (--w.go <= 0) w = walker{};
    }
}
