// Splashes at a body part: 25 frames of models 64 to 88 in view space at the part's hit
// sphere, smaller as the part nears the camera. The actor is held as a checked handle: a
// splash whose actor has ended ends with it.
#include "actor_record.h"
#include "framework_services.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "user_data.h"

namespace {

constexpr u32 splash_first_model = 64;
constexpr s32 splash_frames = 25;

struct bone_splash {
    task_header task;
    actor* who;
    u32 who_serial;
    s32 frame;
    s32 part;
    f32 factor;
};

void splash_run(task_header* task) {
    bone_splash& s = *reinterpret_cast<bone_splash*>(task);
    // The actor's block may have been freed and handed out since: the heap vouches for it first.
    if (!s.who || !task_checked(&s.who->task, s.who_serial)) task_end_current();
    const actor_part& p = s.who->parts[s.part];
    const f32 d = p.part_view_pos[2] + p.part_size;
    const f32 size = d < -20.0f ? 1.0f : 0.25f - d / 26.6666f;
    const f32 scale = size * 0.15f * s.factor;
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_translate(p.part_view_pos[0], p.part_view_pos[1], d);
        matrix_scale(scale, scale, scale);
        model_draw(splash_first_model + u32(s.frame));
        matrix_pop(1);
    }
    if (++s.frame >= splash_frames) task_end_current();
}

void spawn(actor* a, s32 part, f32 factor) {
    if (!a || part < 0 || u32(part) >= actor_bone_count || g_user_data[user_data_violence] >= 2) return;
    task_header* task = task_create(splash_run, sizeof(bone_splash));
    if (!task) return;
    task_clear_work(task);
    bone_splash& s = *reinterpret_cast<bone_splash*>(task);
    s.who = a;
    s.who_serial = a->task.serial;
    s.part = part;
    s.factor = factor;
}

} // namespace

void effect_spawn_bone_splash(actor* a, s32 part) { spawn(a, part, 1.0f); }
void effect_spawn_bone_splash_scaled(actor* a, s32 part, f32 factor) { spawn(a, part, factor); }

void effect_spawn_bone_spray(actor*, s32) {}
void effect_spawn_bone_spray_repeat(actor*, s32) {}
void effect_spawn_bone_spray_flip_repeat(actor*, s32) {}
void effect_spray_disable(u32) {}
