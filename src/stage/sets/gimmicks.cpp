// The gimmick kinds' table, their first update and the small one-shot and timed kinds.
#include "gimmicks.h"

#include <iterator>

#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_states.h"
#include "stage_set_common.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "wq_kernel.h"

namespace {

// Kinds 1..13 by kind - 1; kind 99 apart.
constexpr task_update_fn kind_runs[] = {
    gimmick_carrier_run,   gimmick_timed_model_run,  gimmick_blast_once_run,     gimmick_pushable_run,
    gimmick_timed_blast_run, gimmick_effect_once_run, gimmick_sound_list_run,    gimmick_explosion_run,
    gimmick_fire_run,      gimmick_flag_timer_run,   gimmick_music_once_run,     gimmick_explosion_quiet_run,
    gimmick_fire_quiet_run,
};
// A kind finds its function by position, so a new kind goes at the end and this count changes with
// it.
static_assert(std::size(kind_runs) == 13);

// Without angles the effect place keeps zero angles, whatever way the actor is turned.
effect_place place_of(const actor& a, bool with_angles) {
    effect_place p{};
    for (u32 c = 0; c < 3; ++c) p.position[c] = a.pos[c];
    if (with_angles) {
        p.angle_x = s32(a.angle_x);
        p.angle_y = s32(a.angle_y);
        p.angle_z = s32(a.angle_z);
    }
    return p;
}

// The flipbook kinds turn y, x, z.
void draw_flipbook(const actor& a, u32 model) {
    if (!matrix_push(nullptr)) return;
    matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
    matrix_rotate_y(s32(a.angle_y));
    matrix_rotate_x(s32(a.angle_x));
    matrix_rotate_z(s32(a.angle_z));
    matrix_scale(a.draw_scale, a.draw_scale, a.draw_scale);
    model_draw(model);
    matrix_pop(1);
}

bool camera_frame_of_slot_0_or_2(s32 frame) {
    return g_camera_slots[0].frame == frame || g_camera_slots[2].frame == frame;
}

// Type data the kind cannot do without: a record that is not whole ends the gimmick.
template <typename T> bool read_or_end(actor& a, T& out, u32 size = sizeof(T)) {
    // On false the gimmick has already been ended and the caller must return at once. A smaller
    // size is passed where the struct has padding at its end that the stored record lacks.
    if (set_piece_data(a, 0, &out, size)) return true;
    wqTrace("gimmick: kind %u's type data is not whole (%u of %u bytes); ended\n", a.spawn_param, a.spawn_data_size, size);
    gimmick_end(a);
    return false;
}

// One animation pass: the frame is raised before drawing, so 6175 is shown in the first update,
// 6234 in the sixtieth, and the sixty-first ends the gimmick.
void explosion_frame(task_header* task, bool loud) {
    actor& a = set_piece_actor(task);
    if (a.step == 0) {
        sound_play_cue(loud ? gimmick_cue_explosion : gimmick_cue_explosion_quiet);
        a.draw_scale = 10.0f;
        a.timer2 = gimmick_explosion_countdown;
        a.part_timer = s32(gimmick_explosion_first);
        a.step = 1;
    }
    // Set to 20 and lowered in the same update, so the second cue sounds in the twentieth update.
    // The test for above 0 keeps it from sounding again.
    if (a.timer2 > 0 && --a.timer2 == 0) sound_play_cue(gimmick_cue_explosion_second);
    if (u32(++a.part_timer) > gimmick_explosion_last) {
        gimmick_end(a);
        return;
    }
    if (!loud) {
        draw_flipbook(a, u32(a.part_timer));
        return;
    }
    // The loud explosion is drawn with its own sort bias and depth function. The old bias is saved
    // and both are put back, or later draws would inherit them.
    const f32 bias = g_render.sort_bias;
    render_set_sort_bias(200.0f);
    render_override_depth_func(8);
    draw_flipbook(a, u32(a.part_timer));
    render_override_depth_func(-1);
    render_set_sort_bias(bias);
}

void fire_frame(task_header* task, bool loud) {
    actor& a = set_piece_actor(task);
    gimmick_timer_entry e{};
    if (!read_or_end(a, e)) return;
    if (a.step == 0) {
        if (loud) sound_play_cue(gimmick_cue_fire);
        a.draw_scale = 10.0f;
        // One below the first model because the step further down raises it before drawing, so
        // 7652 is the first shown. The 40 models then loop until the timer entry fires.
        a.part_timer = s32(gimmick_fire_first) - 1;
        a.step = 1;
    }
    ++a.timer;
    // Tested after the count and before the draw: a mode 0 value of 1 ends the fire in its first
    // update with nothing drawn.
    if (gimmick_timer_fires(a, e)) {
        sound_play_cue(gimmick_cue_fire_stop);
        gimmick_end(a);
        return;
    }
    if (u32(++a.part_timer) > gimmick_fire_last) a.part_timer = s32(gimmick_fire_first);
    // The flames test depth without writing it, so they do not block what is drawn behind them
    // later.
    render_override_depth_write(0);
    draw_flipbook(a, u32(a.part_timer));
    render_override_depth_write(-1);
}

} // namespace

// Both modes compare for equality, so a value that was passed over is not caught up. A mode 0
// value of 0 does not fire for the kinds here, as they count up before testing. Other modes, the
// list's end mark included, give false.
bool gimmick_timer_fires(const actor& a, const gimmick_timer_entry& e) {
    if (e.mode == 0) return a.timer == e.value;
    if (e.mode == 1) return g_camera_path_frame == e.value;
    return false;
}

// Runs once: it picks the kind's function, makes it the task's update and calls it straight away,
// so the kind starts in this same frame. Kinds 0 and 14 to 98 find no function and are ended.
void gimmick_init(task_header* task) {
    actor& a = set_piece_actor(task);
    const u16 kind = a.spawn_param;
    task_update_fn run = nullptr;
    if (kind == gimmick_kind_static) run = gimmick_static_run;
    else if (kind >= 1 && kind <= std::size(kind_runs)) run = kind_runs[kind - 1];
    if (!run) {
        wqTrace("gimmick: kind %u is not a gimmick; ended\n", kind);
        actor_kill(&a);
        return;
    }
    // Done before the first run because one-shot kinds end themselves inside that call.
    target_slot_add(&a);
    a.step = 0;
    a.timer = 0;
    a.draw_scale = 1.0f;
    task->update = run;
    run(task);
}

void gimmick_timed_model_run(task_header* task) {
    actor& a = set_piece_actor(task);
    // The record takes 18 bytes (4 + 8 + 4 + 1 + 1), while alignment rounds the struct up to 20;
    // hence the explicit size in the read.
    struct { u32 model; u8 pad[8]; u32 frame; u8 pad2; u8 end_flag; } d{};
    static_assert(sizeof d == 20);
    if (!read_or_end(a, d, 18)) return;
    if (a.step == 0) {
        a.variant = s32(d.model);
        a.step = 1;
    }
    // Either the camera frame or the event flag ends it, and the model is not drawn in that last
    // update.
    if (g_camera_path_frame == s32(d.frame) || set_piece_flag(d.end_flag) == 1) {
        gimmick_end(a);
        return;
    }
    set_piece_draw_actor_order(a, u32(a.variant), 1.0f);
}

void gimmick_blast_once_run(task_header* task) {
    actor& a = set_piece_actor(task);
    effect_spawn_impact_at(place_of(a, false), 98, 1, u32(-1));
    gimmick_end(a);
}

void gimmick_timed_blast_run(task_header* task) {
    actor& a = set_piece_actor(task);
    u32 frame = 0;
    if (!read_or_end(a, frame)) return;
    // Waits without drawing anything until slot 0 or slot 2 stands on exactly this frame.
    if (!camera_frame_of_slot_0_or_2(s32(frame))) return;
    effect_spawn_impact_at(place_of(a, false), 68, 0, u32(-1));
    gimmick_end(a);
}

void gimmick_effect_once_run(task_header* task) {
    actor& a = set_piece_actor(task);
    // The record is six words, of which the last three go to the effect call.
    u32 d[6] = {};
    if (!read_or_end(a, d)) return;
    effect_spawn_impact_at(place_of(a, true), d[3], d[4], d[5]);
    gimmick_end(a);
}

// saved_state is the current entry and entries are 8 bytes apart, so entry 3 is read at byte 24.
// The timer counts from the gimmick's start and is not reset between entries.
void gimmick_sound_list_run(task_header* task) {
    actor& a = set_piece_actor(task);
    ++a.timer;
    struct { gimmick_timer_entry e; u32 cue; } entry{};
    static_assert(sizeof entry == 8);
    // One entry is tested a frame, so the walk of the list is bounded by the frames.
    if (!set_piece_data(a, u32(a.saved_state) * 8u, &entry, sizeof entry)) {
        wqTrace("gimmick: sound list entry %d lies outside its data; ended\n", a.saved_state);
        gimmick_end(a);
        return;
    }
    if (entry.e.mode == -1) {   // an empty list
        gimmick_end(a);
        return;
    }
    // Later entries wait until this one fires, so mode 0 values must rise through the list: after
    // an entry fires at count 30, the next is first tested at count 31.
    if (!gimmick_timer_fires(a, entry.e)) return;
    sound_play_cue(entry.cue);
    ++a.saved_state;
    // Looks ahead at the next entry's mode, so the gimmick ends with its last sound and not an
    // update later.
    if (set_piece_data_as<s16>(a, u32(a.saved_state) * 8u, -1) == -1) gimmick_end(a);
}

void gimmick_flag_timer_run(task_header* task) {
    actor& a = set_piece_actor(task);
    // Ten bytes are read (4 + 4 + 2), less than the struct's padded size. When the entry fires,
    // the cue, the event flag and the end all come in one update.
    struct { gimmick_timer_entry e; u32 cue; s16 flag; } d{};
    if (!read_or_end(a, d, 10)) return;
    ++a.timer;
    if (!gimmick_timer_fires(a, d.e)) return;
    sound_play_cue(d.cue);
    set_piece_flag_set(d.flag, 1);
    gimmick_end(a);
}

void gimmick_explosion_run(task_header* task) { explosion_frame(task, true); }
void gimmick_explosion_quiet_run(task_header* task) { explosion_frame(task, false); }
void gimmick_fire_run(task_header* task) { fire_frame(task, true); }
void gimmick_fire_quiet_run(task_header* task) { fire_frame(task, false); }

void gimmick_music_once_run(task_header* task) {
    sound_play_cue(gimmick_cue_music);
    gimmick_end(set_piece_actor(task));
}

// Has no end test of its own: it rereads the model number and draws in each update for as long as
// the task lives.
void gimmick_static_run(task_header* task) {
    actor& a = set_piece_actor(task);
    u32 model = 0;
    if (!read_or_end(a, model)) return;
    set_piece_draw_actor_order(a, model, 1.0f);
}
