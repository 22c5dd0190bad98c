// Set piece variant 4: the second car on its camera paths 222..228, with its shadow, and its
// windscreen, a task of its own that breaks into 45 pieces on event flag 13.
#include <iterator>

#include "actor_toolbox.h"
#include "camera_slots.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_states.h"
#include "path_rigs.h"
#include "stage_set_common.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr f32 rest_place[3] = { 528.4f, -0.1f, -308.2f };
constexpr s32 rest_yaw = 41325;

struct second_car_path { u32 camera_path; u32 path; bool grounded; };
// Camera path 226 has no row and no case in follow, so during it the car keeps its pose and its
// grounded word.
constexpr second_car_path second_car_paths[] = {
    { 223, 412, true }, { 224, 413, false }, { 225, 414, false }, { 227, 415, false },
};
// On camera path 225, for example, the car faces the camera from frame 70 to 229 and again from
// 630 to 969.
constexpr face_switch_row second_car_faces[] = {
    { 224, { 100, -1, -1, -1, -1 }, { 200, -1, -1, -1, -1 } },
    { 225, { 70, 630, -1, -1, -1 }, { 230, 970, -1, -1, -1 } },
    { 227, { 80, 470, -1, -1, -1 }, { 320, 1215, -1, -1, -1 } },
};

// The height is passed apart from the actor so that the shadow can share the car's turn and still
// lie on the ground.
void push_pose(const actor& a, f32 y) {
    matrix_translate(a.pos[0], y, a.pos[2]);
    matrix_rotate_z(s32(a.angle_z));
    matrix_rotate_y(s32(a.angle_y));
    matrix_rotate_x(s32(a.angle_x));
}

void follow(actor& a) {
    // Must run before the pose below, so that a switch on this frame already decides this frame's
    // yaw.
    set_piece_face_switch(a, second_car_faces, u32(std::size(second_car_faces)));
    if (g_camera_path_id == 222) {
        for (u32 c = 0; c < 3; ++c) a.pos[c] = rest_place[c];
        a.angle_x = 0;
        a.angle_y = rest_yaw;
        a.angle_z = 0;
        set_piece_grounded(a) = 1;
        return;
    }
    if (g_camera_path_id == 228) {
        // No pose is written: the car stays where the previous path left it, with its shadow on
        // the ground.
        set_piece_grounded(a) = 1;
        return;
    }
    for (const second_car_path& p : second_car_paths) {
        if (p.camera_path != g_camera_path_id) continue;
        set_piece_grounded(a) = p.grounded;
        set_piece_pose_on_path(a, p.path, set_piece_clamped_frame(p.path));
        // Has to follow the path sample, which writes all three angles; only the yaw is replaced,
        // and the mask brings it back to 0..65535.
        if (set_piece_faces_camera(a)) a.angle_y = u32(set_piece_camera_yaw()) & 0xFFFFu;
        return;
    }
}

} // namespace

void second_car_run(task_header* task) {
    actor& a = set_piece_actor(task);
    if (set_piece_flag(set_piece_end_flag) == 1) {
        actor_kill(&a);
        return;
    }
    follow(a);
    if (matrix_push(nullptr)) {
        push_pose(a, a.pos[1]);
        car_draw_parts(car_look_second, { 0, 0, 0, true, true, 1.0f, false });
        matrix_pop(1);
    }
    if (matrix_push(nullptr)) {
        // Off the ground paths the shadow model is drawn at the car's own height.
        push_pose(a, set_piece_grounded(a) ? g_ground_height : a.pos[1]);
        model_draw(second_car_shadow_model);
        matrix_pop(1);
    }
}

// The pieces lie where the windscreen's model has them, in the car's frame: nine across, five up.
const s16 windscreen_points[windscreen_piece_count][3] = {
#define WQ_WINDSCREEN_ROW(y, z)                                                                    \
    { -6400, y, z }, { -4800, y, z }, { -3200, y, z }, { -1600, y, z }, { 0, y, z }, { 1600, y, z }, \
        { 3200, y, z }, { 4800, y, z }, { 6400, y, z }
    WQ_WINDSCREEN_ROW(9200, 9800), WQ_WINDSCREEN_ROW(10200, 9200), WQ_WINDSCREEN_ROW(11200, 8600),
    WQ_WINDSCREEN_ROW(12200, 8000), WQ_WINDSCREEN_ROW(13200, 7400),
#undef WQ_WINDSCREEN_ROW
};

void car_windscreen_create(actor& car) {
    task_header* t = task_create(car_windscreen_run, task_size_with<windscreen_work>());
    // The car still runs without its windscreen, since the caller does not look at the result.
    if (!t) return;   // the task heap traced it
    // The broken mark, the counter and the pieces' angles are not set below and rely on this
    // clear.
    task_clear_work(t);
    windscreen_work& w = *task_work<windscreen_work>(t);
    // Kept as a reference and looked up again every frame, because the car's task can end before
    // this one.
    w.car = actor_ref_to(&car);
    for (u32 k = 0; k < windscreen_piece_count; ++k) {
        windscreen_piece& p = w.pieces[k];
        for (u32 c = 0; c < 3; ++c) p.pos[c] = f32(windscreen_points[k][c]) / 1000.0f;
        // The sideways speed grows with the distance from the middle: a piece at 6.4 leaves at
        // 0.64 a frame, the middle column at 0, so the glass fans out.
        p.vel[0] = 0.1f * p.pos[0];
        p.vel[1] = 0.5f;
        p.vel[2] = 0.0f;
        // The remainder is 0..1024, so each spin lies in -512..512 angle units a frame.
        for (s32& s : p.spin) s = s32(wqRand(0, 32767) % 1025) - 512;
    }
}

void car_windscreen_run(task_header* task) {
    windscreen_work& w = *task_work<windscreen_work>(task);
    const actor* car = actor_ref_get(w.car);
    // Without its car the windscreen has no place to be drawn at.
    if (set_piece_flag(set_piece_end_flag) == 1 || !car) {
        task_end_current();
        return;
    }
    // Latched: once broken, the windscreen stays so even if the flag falls again.
    if (set_piece_flag(windscreen_break_flag) == 1) w.broken = 1;
    render_set_model_layer(windscreen_layer);
    if (matrix_push(nullptr)) {
        push_pose(*car, car->pos[1]);
        if (!w.broken) {
            model_draw(windscreen_intact_model);
        } else {
            model_draw(windscreen_broken_model);
            // The pieces are moved and drawn for 60 frames, counter 0 to 59; after that only the
            // broken model remains.
            if (w.counter++ < windscreen_fly_frames) {
                for (u32 k = 0; k < windscreen_piece_count; ++k) {
                    windscreen_piece& p = w.pieces[k];
                    // The speed changes before the position, so the first step up is 0.47278. A
                    // piece rises for 18 frames and falls from the 19th.
                    p.vel[1] -= 0.02722f;
                    for (u32 c = 0; c < 3; ++c) p.pos[c] += p.vel[c];
                    // A steady drift on top of the velocity, 30 units along the car's -Z over the
                    // whole flight. Positions are in the car's frame, so the pieces also travel
                    // with the car.
                    p.pos[2] -= 0.5f;
                    for (u32 c = 0; c < 3; ++c) p.angles[c] = s32(u32(p.angles[c]) + u32(p.spin[c]));
                    // Leaves the loop with nothing pushed for this piece; the car's own matrix is
                    // still popped below. The remaining pieces miss this frame's step.
                    if (!matrix_push(nullptr)) break;
                    matrix_translate(p.pos[0], p.pos[1], p.pos[2]);
                    matrix_rotate_z(p.angles[2]);
                    matrix_rotate_y(p.angles[1]);
                    matrix_rotate_x(p.angles[0]);
                    model_draw(windscreen_piece_first + k);
                    matrix_pop(1);
                }
            }
        }
        matrix_pop(1);
    }
    // Outside the matrix test, so the layer goes back to the default even when the push failed and
    // later models do not land on layer 15.
    render_set_model_layer(car_layer_default);
}
