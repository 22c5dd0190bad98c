// Pools under fallen actors: a disc that spreads with four drops closing in, holds, then fades.
// Only in stage play with Violence 0.
#include "actor_record.h"
#include "actor_toolbox.h"
#include "game_state.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_states.h"
#include "user_data.h"
#include "wq_math.h"

namespace {

constexpr u32 pool_disc = 6925;
constexpr u32 pool_drop_first = 5775;
constexpr u32 pool_drop_frames = 30;
constexpr s32 spread_frames = 120;
constexpr s32 hold_frames = 30;
constexpr s32 fade_frames = 40;
constexpr u32 pool_layer = 12;
constexpr u32 model_layer = 8;

enum : u8 { pool_spread = 0, pool_hold = 1, pool_fade = 2 };

// The task header has to come first, because pool_run casts the task pointer to this type.
struct blood_pool {
    task_header task;
    f32 pos[3];
    s32 yaw;
    f32 scale;
    s32 counter;       // spread: 119 down to 0; hold: frames held; fade: 1, 2, ...
    u8 phase;
    // Read only in the fade; set to 1 as the hold ends.
    f32 alpha;
};

f32 cos16(s32 a) { return wqCos(angle_to_radians(a)); }
f32 sin16(s32 a) { return wqSin(angle_to_radians(a)); }

// One drop model per stage frame, in a cycle of 30; the offset starts a drop further along the
// cycle so that the four do not look alike.
u32 drop_model(u32 offset) { return pool_drop_first + (g_stage_frame_count + offset) % pool_drop_frames; }

// A negative alpha selects the plain draw without blending by alpha.
void piece(u32 model, f32 x, f32 z, f32 sx, f32 sy, f32 sz, f32 alpha) {
    if (!matrix_push(nullptr)) return;
    matrix_translate(x, 0.0f, z);
    matrix_scale(sx, sy, sz);
    if (alpha < 0.0f) model_draw(model);
    else model_draw_alpha(model, alpha);
    matrix_pop(1);
}

void draw_pool(blood_pool& p) {
    const f32 s = p.scale;
    if (!matrix_push(nullptr)) return;
    matrix_translate(p.pos[0], p.pos[1], p.pos[2]);
    matrix_rotate_y(p.yaw);
    if (p.phase == pool_spread) {
        // The counter runs down, so the angle falls from nearly a quarter turn to 0: the disc's
        // width grows from almost 0 to 4 * s while the drops' offset r shrinks from about 2 * s to
        // 0.
        const s32 a = p.counter * 16384 / spread_frames;
        const f32 w = 4.0f * s * cos16(a);
        piece(pool_disc, 0.0f, 0.0f, w, s, w, -1.0f);
        const f32 r = 2.0f * s * sin16(a);
        const struct { f32 x, z; u32 k; } drops[4] = { { r, 2 * r, 0 }, { -r, 2 * r, 8 }, { r, -2 * r, 24 }, { -r, -2 * r, 16 } };
        for (const auto& d : drops) piece(drop_model(d.k), d.x, d.z, 0.5f * s, 0.5f * s, 0.5f * s, -1.0f);
    } else if (p.phase == pool_hold) {
        piece(pool_disc, 0.0f, 0.0f, 4.0f * s, s, 4.0f * s, -1.0f);
        piece(drop_model(0), 0.0f, 0.0f, 0.3f * s, 0.3f * s, 0.3f * s, -1.0f);
    } else {
        // Here the counter runs up, so the disc narrows again: at 20 the angle is an eighth of a
        // turn and the width about 2.83 * s, at 40 it is 0.
        const s32 b = p.counter * 16384 / fade_frames;
        const f32 w = 4.0f * s * cos16(b);
        piece(pool_disc, 0.0f, 0.0f, w, s, w, p.alpha);
        piece(drop_model(0), 0.0f, 0.0f, 0.3f * s, 0.3f * s, 0.3f * s, p.alpha);
    }
    matrix_pop(1);
}

// One frame of a pool. Spread and hold advance their counters after drawing, so counters 119 to 0
// give 120 spread frames and 0 to 29 give 30 held ones. The fade advances before drawing and so
// starts at 1.
void pool_run(task_header* task) {
    blood_pool& p = *reinterpret_cast<blood_pool*>(task);
    if (p.phase == pool_fade) {
        if (++p.counter >= fade_frames) task_end_current();
        // One fortieth, matching fade_frames, so the alpha runs out as the disc's width reaches 0.
        p.alpha -= 0.025f;
    }
    render_set_model_layer(pool_layer);
    draw_pool(p);
    render_set_model_layer(model_layer);
    if (p.phase == pool_spread) {
        if (--p.counter < 0) p.phase = pool_hold, p.counter = 0;
    } else if (p.phase == pool_hold) {
        if (++p.counter >= hold_frames) p.phase = pool_fade, p.counter = 0, p.alpha = 1.0f;
    }
}

// Tested only when a pool is spawned; one already running plays on if the setting changes.
bool pools_shown() { return g_scene == scene_stage_play && g_user_data[user_data_violence] == 0; }

void spawn(f32 x, f32 y, f32 z, s32 yaw, f32 scale) {
    task_header* task = task_create(pool_run, sizeof(blood_pool));
    if (!task) return;
    task_clear_work(task);
    blood_pool& p = *reinterpret_cast<blood_pool*>(task);
    // Raised by 0.05 so that the disc does not coincide with a floor at the given height.
    p.pos[0] = x, p.pos[1] = y + 0.05f, p.pos[2] = z;
    p.yaw = yaw;
    p.scale = scale;
    p.counter = spread_frames - 1;
    p.phase = pool_spread;
}

} // namespace

// Reads the actor's place once, so the pool stays there if the actor moves or goes away.
void effect_spawn_pool_under_actor(actor* a) {
    if (!a || !pools_shown()) return;
    const f32 x = a->ground_pos[0], z = a->ground_pos[2];
    // With flag 0x4 the height comes from a ground query started 20 above the actor; otherwise the
    // actor's own height is used.
    const f32 y = (a->draw_flags & 0x4) ? stage_ground_height(x, a->pos[1] + 20.0f, z) : a->pos[1];
    spawn(x, y, z, s32(a->angle_y), 1.0f);
}

void effect_spawn_pool_at(const effect_place& place, f32 scale) {
    if (!pools_shown()) return;
    spawn(place.position[0], place.position[1], place.position[2], place.angle_y, scale);
}
