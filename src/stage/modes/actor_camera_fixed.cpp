#include "actor_camera_fixed.h"

#include "actor_record.h"
#include "framework_services.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "scene_lights.h"
#include "skeletal_model.h"

namespace {
constexpr f32 place[3] = { -10.0f, -22.0f, -27.0f };
constexpr s32 turn_z = 64896;
constexpr s32 turn_y = 36488;
} // namespace

void actor_draw_camera_at(actor* a, const f32 place[3], s32 turn_z, s32 turn_y) {
    actor_draw_camera_scaled(a, place, turn_z, turn_y, 1.0f);
}

void actor_draw_camera_scaled(actor* a, const f32 place[3], s32 turn_z, s32 turn_y, f32 scale) {
    if (!a || !place || !matrix_push(nullptr)) return;
    // Models take the top of the stack as their camera-space matrix: starting from the identity
    // keeps the figure in front of the lens. Starting from the camera's view would stand it at a
    // place in the world, off screen wherever the stage's camera looks elsewhere.
    matrix_identity();
    matrix_translate(place[0], place[1], place[2]);
    matrix_rotate_x(0);
    matrix_rotate_z(turn_z);
    matrix_rotate_y(turn_y);
    if (scale != 1.0f) matrix_scale(scale, scale, scale);
    const light_params& l = g_light_state;
    light_apply_custom(l.tint_alpha, l.x_angle, l.y_angle, l.tint_red, l.tint_green, l.tint_blue);
    // The model poses under the top of the stack; the figure casts no shadow.
    actor* const current = g_current_actor;
    g_current_actor = a;
    a->flags |= actor_no_shadow;
    model_update_draw(a->model, a->pos, a->parts);
    g_current_actor = current;
    light_apply_scene_light0();
    matrix_pop(1);
    a->model.frame_counter += 1;
}

void actor_draw_camera_fixed(actor* a) { actor_draw_camera_at(a, place, turn_z, turn_y); }
