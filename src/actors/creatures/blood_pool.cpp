// The creatures' blood pool: two phases, each drawing its own frame.
#include "blood_pool.h"

#include "actor_record.h"
#include "sound_cues.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "user_data.h"
#include "wq_math.h"

namespace {

constexpr u32 cue_stage0 = 0x118a9;
constexpr u32 cue_other = 0x119a9;

blood_pool_task& pool_of(task_header* task) { return *reinterpret_cast<blood_pool_task*>(task); }

void place(const blood_pool_task& p) {
    matrix_translate(p.pos[0], p.pos[1], p.pos[2]);
    matrix_rotate_y(s32(p.angle_y));
}

} // namespace

void blood_pool_spawn(const actor* a, f32 x, f32 y, f32 z, f32 scale) {
    if (g_user_data[user_data_violence] >= 2) return;
    task_header* task = task_create(blood_pool_grow, sizeof(blood_pool_task));
    if (task) {
        // pool_fade is not set below, so its count from 0 relies on this clearing.
        task_clear_work(task);
        blood_pool_task& p = pool_of(task);
        p.pos[0] = x, p.pos[1] = y, p.pos[2] = z;
        p.angle_y = a ? a->angle_y : 0u;
        p.pool_scale = scale;
        p.timer = blood_pool_grow_frames;
    }
    sound_play_cue(g_stage == 0 ? cue_stage0 : cue_other);
}

// timer falls from 119 on the first call to 0 on the 120th; at 60 the angle is 45 degrees, so the
// ring is about 2.12 and the splash about 0.71 times pool_scale.
void blood_pool_grow(task_header* task) {
    blood_pool_task& p = pool_of(task);
    if (--p.timer <= 0) {
        p.timer = 0;
        task->update = blood_pool_fade;   // this frame still draws the growth's last step
    }
    // a runs from 90 degrees down to 0: the ring opens as the splash closes.
    const f32 a = angle_to_radians(p.timer * 16384 / blood_pool_grow_frames);
    if (!matrix_push(nullptr)) return;
    place(p);
    // The ring's scale stays inside its own push, so the splash below is sized from the placed
    // frame alone.
    if (matrix_push(nullptr)) {
        const f32 s1 = wqCos(a) * 3.0f * p.pool_scale;
        matrix_scale(s1, 1.0f, s1);
        model_draw(blood_pool_ring_model);
        matrix_pop(1);
    }
    const f32 s2 = wqSin(a) * p.pool_scale;
    matrix_scale(s2, s2, s2);
    model_draw(blood_pool_splash_first + g_frame_count % blood_pool_splash_frames);
    matrix_pop(1);
}

// timer enters at 0 and counts up: 29 calls hold at full alpha, 29 more fade, and the 59th ends
// the task without drawing.
void blood_pool_fade(task_header* task) {
    blood_pool_task& p = pool_of(task);
    ++p.timer;
    if (p.timer > blood_pool_hold_frames && ++p.pool_fade > blood_pool_fade_frames) {
        task_end_current();
        return;
    }
    if (!matrix_push(nullptr)) return;
    place(p);
    if (matrix_push(nullptr)) {
        matrix_scale(3.0f * p.pool_scale, 1.0f, 3.0f * p.pool_scale);
        // Alpha runs from 39/40 down to 11/40, as the task ends before a pool_fade of 30 is drawn.
        model_draw_alpha(blood_pool_ring_model, f32(40 - p.pool_fade) / 40.0f);
        matrix_pop(1);
    }
    matrix_pop(1);
}
