// Set piece variant 2: a shootable carrier that follows a chain of paths, one per camera path,
// and that riding zombies stand on while it is the last carrier made (g_rider_carrier, a checked
// reference cleared when the carrier ends). Variant 3, a model on two paths, lives here too.
#include <iterator>

#include "actor_registry.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "gimmicks.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "path_rigs.h"
#include "stage_services.h"
#include "stage_set_common.h"
#include "wq_kernel.h"

namespace {

constexpr u32 carrier_first_flags = 0x51;   // alive, a mesh body, solid
constexpr f32 carrier_lift = 2.0f;

struct path_link { u32 camera_path; u32 path; };
constexpr path_link carrier_paths[] = {
    { 140, 376 }, { 141, 377 }, { 142, 378 }, { 143, 379 }, { 146, 380 }, { 149, 381 },
    { 150, 382 }, { 151, 383 }, { 274, 443 }, { 275, 443 }, { 276, 443 },
};
constexpr face_switch_row carrier_faces[] = {
    { 140, { 320, 930, -1, -1, -1 }, { 670, 1025, -1, -1, -1 } },
    { 141, { 750, 1015, -1, -1, -1 }, { 830, 1115, -1, -1, -1 } },
    { 142, { 0, 590, -1, -1, -1 }, { 325, 825, -1, -1, -1 } },
    { 143, { 1335, -1, -1, -1, -1 }, { 1940, -1, -1, -1, -1 } },
    { 146, { 230, 965, 1480, -1, -1 }, { 350, 1155, 1710, -1, -1 } },
    { 149, { 200, 475, 830, 985, 1135 }, { 340, 590, 885, 1040, 1210 } },
    { 150, { 0, -1, -1, -1, -1 }, { 190, -1, -1, -1, -1 } },
    { 151, { 0, 465, -1, -1, -1 }, { 329, 820, -1, -1, -1 } },
};

constexpr u32 path_model_path_a = 405, path_model_path_b = 406;

} // namespace

void carrier_on_path_run(task_header* task) {
    actor& a = set_piece_actor(task);
    if (set_piece_flag(set_piece_end_flag) == 1) {
        gimmick_end(a);   // riders let go of it first
        return;
    }
    if (a.step == 0) {
        u32 mesh = 0;
        if (!set_piece_data(a, 0, &mesh, sizeof mesh)) {
            wqTrace("set piece: the carrier's type data is not whole (%u bytes); ended\n", a.spawn_data_size);
            actor_kill(&a);
            return;
        }
        a.flags |= carrier_first_flags;
        a.mesh_id = s32(mesh);
        g_rider_carrier = actor_ref_to(&a);
        target_slot_add(&a);
        a.step = 1;
    }
    set_piece_face_switch(a, carrier_faces, u32(std::size(carrier_faces)));
    for (const path_link& l : carrier_paths) {
        if (l.camera_path != g_camera_path_id) continue;
        if (set_piece_pose_on_path(a, l.path, set_piece_clamped_frame(l.path))) a.pos[1] += carrier_lift;
        if (set_piece_faces_camera(a)) a.angle_y = u32(set_piece_camera_yaw()) & 0xFFFFu;
        break;
    }
    if (matrix_push(nullptr)) {
        matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
        matrix_rotate_z(s32(a.angle_z));
        matrix_rotate_y(s32(a.angle_y));
        matrix_rotate_x(s32(a.angle_x));
        model_draw(carrier_model);
        matrix_get(a.matrix);   // the world matrix the mesh collision reads
        matrix_pop(1);
    }
    for (u32 c = 0; c < 3; ++c) a.hit_pos[c] = a.pos[c];
    set_piece_register_body(a);
}

void path_model_run(task_header* task) {
    actor& a = set_piece_actor(task);
    if (set_piece_flag(set_piece_end_flag) == 1) {
        actor_kill(&a);
        return;
    }
    switch (g_camera_path_id) {
    case 190: case 191: case 194: set_piece_pose_on_path(a, path_model_path_a, 0); break;
    case 192: set_piece_pose_on_path(a, path_model_path_a, set_piece_clamped_frame(path_model_path_a)); break;
    case 193: set_piece_pose_on_path(a, path_model_path_b, set_piece_clamped_frame(path_model_path_b)); break;
    default: break;
    }
    set_piece_draw_actor_order(a, path_model_model, 1.0f);
}
