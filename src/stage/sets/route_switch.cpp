// Object type 0x2c: the route switch. Each shot turns it over and sets the route the area
// transitions take (g_route_choice, 0 or 1); it goes when the area changes.
#include "actor_record.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "stage_set_common.h"
#include "stage_dressing.h"
#include "stage_services.h"

namespace {

constexpr s32 switch_roll[2] = { 0, 32768 };   // upright, half a turn
constexpr f32 switch_scale = 10.0f;

void switch_draw(actor& a) {
    if (matrix_push(nullptr)) {
        matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
        // Local +Z from the eye toward the switch: the turn to the camera, half a turn on.
        matrix_rotate_y(set_piece_yaw_to_camera(a.pos[0], a.pos[2]) + 32768);
        matrix_rotate_z(switch_roll[a.state & 1]);
        matrix_scale(switch_scale, switch_scale, switch_scale);
        model_draw(route_switch_model);
        matrix_pop(1);
    }
    f32 b[4] = {};
    model_get_bounds(route_switch_mark_model, b);
    if (camera_is_sphere_visible(a.pos[0] + b[0] * switch_scale, a.pos[1] + b[1] * switch_scale,
                                 a.pos[2] + b[2] * switch_scale, b[3] * switch_scale) &&
        matrix_push(nullptr)) {
        matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
        matrix_scale(a.radius, a.radius, a.radius);
        model_draw(route_switch_mark_model);
        matrix_pop(1);
    }
}

} // namespace

void route_switch_init(task_header* task) {
    actor& a = set_piece_actor(task);
    g_route_choice = 0;
    a.flags = actor_alive;
    a.state = 0;
    a.path_value = g_area;
    f32 b[4] = {};
    model_get_bounds(route_switch_model, b);
    a.radius = b[3] * switch_scale;
    task->update = route_switch_run;
}

void route_switch_run(task_header* task) {
    actor& a = set_piece_actor(task);
    if (g_area != a.path_value) {
        actor_kill(&a);
        return;
    }
    if (a.flags & actor_hit_this_frame) {
        a.state = s16(a.state ? 0 : 1);
        g_route_choice = a.state;
        a.flags &= ~actor_hit_this_frame;
    }
    switch_draw(a);
    for (u32 c = 0; c < 3; ++c) a.hit_pos[c] = a.pos[c];
    set_piece_register_body(a);
}
