#include "stage_lights.h"

#include <iterator>

#include "actor_record.h"
#include "camera_slots.h"
#include "matrix_transforms.h"
#include "point_lights.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

struct light_variant {
    task_update_fn run;
    bool flickers;
    s16 kind;
    f32 position[3];
    s32 turn_y, turn_x;    // the direction: (0, 0, 1) turned y, then x (spots only)
    f32 terms[3];
    f32 further[2];
    f32 spot_angle;
    f32 range;
};

constexpr light_variant variants[] = {
    { stage_light_flicker_run, true, lent_light_point, { -896.8f, 4.1f, -1071.4f }, 0, 0, { 0.2f, 0.6f, 8.0f }, { 0.1f, 0.0f },
      0.0f, 100.0f },
    { stage_light_spot_a_run, false, lent_light_spot, { -125.0f, -25.0f, -670.0f }, 0, 16384, { 10.0f, 10.0f, 10.0f },
      { 0.1f, 0.0f }, 4096.0f, 65536.0f },
    { stage_light_spot_b_run, false, lent_light_spot, { 762.2f, 2616.0f, -9778.5f }, 1024, 28416, { 4.0f, 4.0f, 4.0f },
      { 0.5f, 0.0f }, 2048.0f, 65536.0f },
};

constexpr u32 flicker_end_flag = 225;
constexpr f32 flicker_scale = 0.0001f;

actor& light_of(task_header* task) { return *reinterpret_cast<actor*>(task); }
s16 variant_of(const actor& a) { return s16(a.spawn_param); }

void roll_flicker(actor& a) {
    a.timer = wqRand(0, 32767) & 7;
    a.timer2 = (wqRand(0, 32767) & 15) + 3;
}

void write_record(const actor& a, const light_variant& v, u32 slot) {
    point_light& p = g_point_lights[slot];
    p.on = 1;
    p.type = v.kind;
    for (u32 k = 0; k < 3; ++k) p.position[k] = v.position[k];
    // Local turns: the z turn (0) acts last, so x turns the vector first, then y. A full stack
    // keeps the last direction rather than turn the caller's matrix.
    if (v.kind == lent_light_spot && matrix_push(nullptr)) {
        matrix_identity();
        matrix_rotate_z(0);
        matrix_rotate_y(v.turn_y);
        matrix_rotate_x(v.turn_x);
        const f32 forward[3] = { 0.0f, 0.0f, 1.0f };
        matrix_transform_vector(forward, p.direction);
        matrix_pop(1);
    }
    for (u32 k = 0; k < 3; ++k) p.colour[1 + k] = v.terms[k];
    p.extra[lent_light_term_a] = v.further[0];
    p.extra[lent_light_term_b] = v.further[1];
    p.extra[lent_light_intensity] = v.flickers ? f32(a.timer) * flicker_scale : 0.0f;
    p.extra[lent_light_spot_angle] = v.spot_angle;
    p.extra[lent_light_range] = v.range;
}

bool is_lent(u32 slot) { return slot >= point_light_first_lent && slot < point_light_count; }

// One frame of a variant whose end condition is `ending`.
void light_frame(task_header* task, const light_variant& v, bool ending) {
    actor& a = light_of(task);
    if (ending) {
        if (is_lent(a.class_byte)) {
            g_point_lights[a.class_byte].on = 0;
            light_free_point(a.class_byte);
        }
        task_end_current();
        return;   // outside a task walk task_end_current comes back
    }
    if (a.step == 0) {
        // 0 when every lent record is out: the light then shows nothing for its whole life.
        a.class_byte = u8(light_alloc_point());
        if (v.flickers) roll_flicker(a);
        a.step = 1;
    }
    const u32 slot = a.class_byte;
    if (!is_lent(slot)) return;
    if (g_point_lights_on != 1) {
        g_point_lights[slot].on = 0;
        return;
    }
    write_record(a, v, slot);
    if (v.flickers && --a.timer2 <= 0) roll_flicker(a);
}

} // namespace

void stage_light_init(task_header* task) {
    const s16 variant = variant_of(light_of(task));
    if (variant < 0 || variant >= s16(std::size(variants))) {
        // Damaged placement data: the object stays, idle, as the table gives it nothing to run.
        wqTrace("stage light: variant %d is outside the table; the light does nothing\n", variant);
        task->update = [](task_header*) {};
        return;
    }
    task->update = variants[variant].run;
    task->update(task);
}

void stage_light_flicker_run(task_header* task) { light_frame(task, variants[0], g_event_flags[flicker_end_flag] == 1); }

void stage_light_spot_a_run(task_header* task) {
    const bool ending = (g_camera_path_id == 191 && g_camera_path_frame >= 110) || (g_camera_path_id == 194 && g_camera_path_frame >= 130);
    light_frame(task, variants[1], ending);
}

void stage_light_spot_b_run(task_header* task) { light_frame(task, variants[2], g_camera_path_id == 222); }
