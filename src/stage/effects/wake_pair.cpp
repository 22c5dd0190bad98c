// The wake pair: two effects that trail an actor standing in water, one on each side, fading
// in while it moves and out while it stands. Each holds a word-target table entry while it
// lives (when one is free). The source is a checked handle: the wake ends with it.
#include <cmath>

#include "actor_record.h"
#include "actor_registry.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "sound_cues.h"

namespace {

constexpr u32 wake_first_model = 7600;
constexpr f32 wake_frames = 50.0f;
constexpr s16 source_state_gone = 9;

struct wake_effect {
    actor body;          // the table entry is the body's
    actor* source;
    u32 source_serial;
    f32 last_pos[3];
    f32 surface;
    u32 last_flags;
    s16 kind;
    u8 mirror;
    u8 attached;
    f32 x, z;            // where a detached wake stays
    s32 yaw;
    f32 phase, rate, width, alpha;
    s32 value;
};

// The source's block may have been freed and handed out since: the heap vouches for it first.
bool source_live(const wake_effect& w) {
    const actor* s = w.source ? reinterpret_cast<const actor*>(task_checked(&w.source->task, w.source_serial)) : nullptr;
    return s && (s->flags & actor_alive) && s->state != source_state_gone;
}

f32 clamp01(f32 v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

void wake_run(task_header* task) {
    wake_effect& w = *reinterpret_cast<wake_effect*>(task);
    if (!source_live(w)) {
        target_slot_remove(&w.body);
        task_end_current();
    }
    const actor& s = *w.source;
    f32 d2 = 0.0f;
    for (u32 c = 0; c < 3; ++c) d2 += (s.pos[c] - w.last_pos[c]) * (s.pos[c] - w.last_pos[c]);
    const f32 d = std::sqrt(d2);
    if ((s.flags & actor_attacking) && !(w.last_flags & actor_attacking)) sound_play_cue(0x4616A9);
    w.last_flags = s.flags;
    const bool crossed = (s.flags & actor_unranked) != 0;
    const bool attached = w.mirror ? crossed : !crossed;
    if (attached) {
        w.yaw = s32(s.angle_y) + 32768 - 32768 * s32(w.mirror);
    } else if (w.attached) {
        w.x = s.pos[0], w.z = s.pos[2];
    }
    w.attached = attached ? 1 : 0;
    if (attached && d >= 0.1f) {
        w.alpha += 0.05f;
        w.width = 1.0f;
        w.rate = 1.0f;
    } else {
        w.alpha -= 0.015f;
        w.width += 0.01f;
        w.rate -= 0.01f;
    }
    w.alpha = clamp01(w.alpha);
    if (w.rate < 0.0f) w.rate = 0.0f;
    f32 length = w.kind == 0 ? 2.5f * w.width : 2.0f * w.width;
    if (s.variant == 6) length = 1.5f * w.width;
    for (u32 c = 0; c < 3; ++c) w.last_pos[c] = s.pos[c];
    if (w.alpha == 0.0f) return;
    w.phase += w.rate;
    while (w.phase >= wake_frames) w.phase -= wake_frames;   // the frame is the phase modulo 50
    const u32 frame = u32(w.phase);
    if (!matrix_push(nullptr)) return;
    matrix_translate(attached ? s.pos[0] : w.x, w.surface, attached ? s.pos[2] : w.z);
    matrix_rotate_y(w.yaw);
    matrix_translate(0.0f, 0.0f, 2.0f);
    matrix_scale(w.width, 1.0f, length);
    model_draw_alpha(wake_first_model + frame, w.alpha);
    matrix_pop(1);
}

void spawn(actor* source, f32 surface, s32 value, u8 mirror) {
    task_header* task = task_create(wake_run, sizeof(wake_effect));
    if (!task) return;
    task_clear_work(task);
    wake_effect& w = *reinterpret_cast<wake_effect*>(task);
    w.body.target_index = -1;
    w.body.focus_index = 255;
    w.body.flags = actor_alive | actor_no_collision | actor_no_focus | actor_no_shadow;
    w.source = source;
    w.source_serial = source->task.serial;
    for (u32 c = 0; c < 3; ++c) w.last_pos[c] = source->pos[c];
    w.last_flags = source->flags;
    w.surface = surface;
    w.kind = actor_kind(*source);
    w.mirror = mirror;
    w.attached = 1;
    w.x = source->pos[0], w.z = source->pos[2];
    w.yaw = s32(source->angle_y);
    w.alpha = 0.05f;
    w.width = w.rate = 1.0f;
    w.value = value;
    target_slot_add(&w.body);
}

} // namespace

void effect_spawn_wake_pair(actor* source, f32 surface_height, s32 value) {
    if (!source) return;
    spawn(source, surface_height, value, 0);
    spawn(source, surface_height, value, 1);
}

void effect_spawn_part_pair(actor* source, f32 surface_height, s32 yaw) { effect_spawn_wake_pair(source, surface_height, yaw); }
