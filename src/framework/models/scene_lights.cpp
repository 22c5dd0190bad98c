/*
 * Turns pairs of angles into light directions and loads them, with switches, colours and tints,
 * into the renderer's slots. light_compute_direction does the geometry; the presets call it afresh
 * each time, because a view direction goes stale when the camera moves. The turn task writes only
 * light 0's angles, which show once a direction is next computed from them. The matrix stack
 * serves as scratch space, so every successful push here is matched by a pop.
 */
#include "scene_lights.h"

#include "angle_math.h"
#include "framework_services.h"
#include "game_state.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "motion_tracks.h"
#include "render_lights.h"
#include "render_states.h"
#include "task_tree.h"
#include "wq_kernel.h"

namespace {

const f32 kForward[3] = { 0.0f, 0.0f, -1.0f };
const f32 kWhite[4] = { 0.0f, 1.0f, 1.0f, 1.0f };   // element 0 is not read

// A turn of rotate_y(y), rotate_x(x), rotate_z(0) on the identity, as a matrix.
void turn_matrix(s32 x_angle, s32 y_angle, f32* out) {
    // Overwrites the top of the matrix stack, so the caller must have pushed a level of its own.
    matrix_identity();
    matrix_rotate_y(y_angle);
    matrix_rotate_x(x_angle);
    matrix_rotate_z(0);
    matrix_get(out);
}

} // namespace

void light_compute_direction(s32 x_angle, s32 y_angle, f32* out_world, f32* out_view) {
    if (!matrix_push(nullptr)) {
        wqTrace("light direction: the matrix stack is full\n");
        return;
    }
    matrix_identity();
    matrix_rotate_y(y_angle);
    matrix_rotate_x(x_angle);
    f32 v[3];
    matrix_transform_vector(kForward, v);
    if (out_world) out_world[0] = v[0], out_world[1] = v[1], out_world[2] = v[2];
    // The view matrix joins the rotation already on the stack, so the world result has to be read
    // out before this. With no displayed view, the view direction equals the world direction.
    if (const f32* view = camera_displayed_view()) matrix_multiply_right(view);
    matrix_transform_vector(kForward, v);
    if (out_view) out_view[0] = v[0], out_view[1] = v[1], out_view[2] = v[2];
    matrix_pop(1);
}

void light_set_angles(light_params* light, s32 x_angle, s32 y_angle) {
    if (!light) return;
    light->x_angle = x_angle;
    light->y_angle = y_angle;
}

void light_set_angles_clamped(light_params* light, s32 x_angle, s32 y_angle) {
    if (!light) return;
    if (light == &g_light_state_b && g_stage == 0 && (g_area == 14 || g_area == 16)) {
        light->x_angle = light->y_angle = 0;
        return;
    }
    s32 x = x_angle;
    // Nothing wraps here: -1 becomes 0, not 65535. By the bands below, 20000 becomes 8192 and
    // 40000 becomes 57343. The y angle passes through unlimited.
    if (x < 0 || x > 65535) x = 0;
    else if (x > 8192 && x <= 32768) x = 8192;          // 32768 (straight down the back) joins the upper band
    else if (x > 32768 && x < 57344) x = 57343;
    light->x_angle = x;
    light->y_angle = y_angle;
}

void light_update_direction(light_params* light) {
    if (light) light_compute_direction(light->x_angle, light->y_angle, light->world_direction, light->view_direction);
}

void light_start_turn(s32 x_angle, s32 y_angle, s32 frames) {
    if (frames <= 0) {
        // Nothing to blend over: the counter could never meet the count.
        light_set_angles(&g_light_state, x_angle, y_angle);
        return;
    }
    task_header* task = task_create(light_turn_update, task_size_with<light_turn_work>());
    if (!task) return;   // the heap traced it; light 0 keeps its angles
    task_clear_work(task);
    light_turn_work& w = *task_work<light_turn_work>(task);
    w.frames = frames;
    w.counter = 0;
    // Each step blends from this stored start, not from the light's current angles, so angles set
    // by other code during the turn are overwritten on the next step.
    w.start_x = g_light_state.x_angle;
    w.start_y = g_light_state.y_angle;
    w.target_x = x_angle;
    w.target_y = y_angle;
}

void light_turn_update(task_header* task) {
    light_turn_work& w = *task_work<light_turn_work>(task);
    ++w.counter;
    // With frames = 4 the blend runs at 0.25, 0.5 and 0.75, and the fourth update stores the
    // target itself, free of any rounding from the matrix conversion.
    if (w.counter >= w.frames) {
        light_set_angles(&g_light_state, w.target_x, w.target_y);
        task_end_current();
        return;
    }
    const f32 t = static_cast<f32>(w.counter) / static_cast<f32>(w.frames);
    // The counter has already moved on, so a full stack loses one step but does not lengthen the
    // turn.
    if (!matrix_push(nullptr)) {
        wqTrace("light turn: the matrix stack is full\n");
        return;
    }
    f32 a[16], b[16];
    turn_matrix(w.start_x, w.start_y, a);
    turn_matrix(w.target_x, w.target_y, b);
    // The blend leaves its result on the matrix stack, where the angle extraction picks it up. The
    // z angle is then dropped: the record has no place for it, and a turn about the axis kForward
    // lies on would not move that vector.
    math_blend_rotation(a, b, t);
    s32 x = 0, y = 0, z = 0;
    math_matrix_to_angles_yxz(&x, &y, &z);
    g_light_state.x_angle = x;
    g_light_state.y_angle = y;
    matrix_pop(1);
}

void light_apply_scene_lights() {
    light_set_point_mode(0);
    light_update_direction(&g_light_state);
    light_set_slot_direction(0, g_light_state.view_direction);
    light_set_slot_type(0, 3);
    light_set_slot_switch(0, 1);
    light_set_slot_colour(0, kWhite);
    render_set_tint(g_light_state.tint_red, g_light_state.tint_green, g_light_state.tint_blue);
    light_set_ambient_from_scene();
    light_update_direction(&g_light_state_b);
    light_set_slot_direction(1, g_light_state_b.view_direction);
    light_set_slot_type(1, 3);
    light_set_slot_switch(1, 0);
    light_set_slot_colour(2, kWhite);
    // Slots 2 and 3 are the ones the point-light task gives to the players, so that task must run
    // after this set-up for its lights to show.
    light_set_slot_switch(2, 0);
    light_set_slot_switch(3, 0);
    light_apply_slots();
}

void light_apply_scene_light0() {
    // This preset sets neither slot type nor colour; it relies on light_apply_scene_lights having
    // set slot 0 to type 3 and white. The ambient colour is also left alone.
    render_set_tint_alpha(g_light_state.tint_alpha);
    light_update_direction(&g_light_state);
    light_set_slot_direction(0, g_light_state.view_direction);
    render_set_tint(g_light_state.tint_red, g_light_state.tint_green, g_light_state.tint_blue);
    light_set_slot_switch(0, 1);
    light_set_slot_switch(1, 0);
}

void light_apply_scene_light1() {
    render_set_tint_alpha(g_light_state_b.tint_alpha);
    light_update_direction(&g_light_state_b);
    light_set_slot_direction(1, g_light_state_b.view_direction);
    render_set_tint(g_light_state_b.tint_red, g_light_state_b.tint_green, g_light_state_b.tint_blue);
    light_set_slot_switch(0, 0);
    light_set_slot_switch(1, 1);
}

void light_apply_custom(f32 alpha, s32 x_angle, s32 y_angle, f32 red, f32 green, f32 blue) {
    render_set_tint_alpha(alpha);
    // Filled in beforehand because light_compute_direction leaves its outputs untouched when the
    // matrix stack is full; the slot then gets this default direction.
    f32 world[3] = { 0.0f, 0.0f, -1.0f }, view[3] = { 0.0f, 0.0f, -1.0f };
    light_compute_direction(x_angle, y_angle, world, view);
    light_set_slot_direction(1, view);
    render_set_tint(red, green, blue);
    light_set_slot_switch(0, 0);
    light_set_slot_switch(1, 1);
}

void light_restore_scene_tint() {
    // The tint alpha is not restored here; light_apply_scene_light0 does both.
    render_set_tint(g_light_state.tint_red, g_light_state.tint_green, g_light_state.tint_blue);
}

void light_set_ambient4(f32 a, f32 b, f32 c, f32 d) {
    const f32 colour[4] = { a, b, c, d };
    light_set_ambient(colour);
}

void light_set_ambient_from_scene() {
    const f32 a = g_light_state.tint_alpha;
    light_set_ambient4(1.0f, a, a, a);
}
