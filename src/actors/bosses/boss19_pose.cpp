// The giant walker's pose hand-overs: the turn on the spot, whose motion turns the body, gives
// that turn to the boss itself at its end; the knockdown's fall starts from a new pose with the
// boss moved so that its chest stays where it was. Both keep what is on the screen still.
#include <cstring>

#include "actor_record.h"
#include "actor_services.h"
#include "angle_math.h"
#include "boss19.h"
#include "matrix_transforms.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "skeletal_model.h"
#include "wq_math.h"

namespace {

using pose_angles = s32[actor_bone_count][3];

void rotate_zyx(const s32 a[3]) {
    matrix_rotate_z(a[2]);
    matrix_rotate_y(a[1]);
    matrix_rotate_x(a[0]);
}

// The chain of bones from the root's children down to `part`, bounded by the tree's depth.
u32 find_path(const bone_tree_node* node, s32 part, const bone_tree_node** path, u32 depth) {
    if (!node || depth >= actor_bone_count) return 0;
    path[depth] = node;
    if (node->bone_id == part) return depth + 1;
    for (s16 i = 0; i < node->child_count; ++i)
        if (const u32 n = find_path(node->children[i], part, path, depth + 1)) return n;
    return 0;
}

const bone_tree_node* tree_of(const model_state& m) {
    if (m.model_type < 0 || u32(m.model_type) >= bone_tree_kind_count) return nullptr;
    return g_bone_tree_table[m.model_type];
}

// Where `part`'s joint lies in the world under a pose (root offset and bone angles), composed
// as the skeletal model composes it, without drawing. 0 when the tree has no such part.
u32 part_world_under(const actor* a, s32 part, const f32 root[3], const pose_angles& angles, f32 out[3]) {
    const bone_tree_node* tree = tree_of(a->model);
    const bone_tree_node* path[actor_bone_count] = {};
    u32 length = 0;
    for (s16 i = 0; tree && i < tree->child_count && !length; ++i) length = find_path(tree->children[i], part, path, 0);
    if (!length || !matrix_push(nullptr)) return 0;
    const model_state& m = a->model;
    matrix_identity();
    matrix_translate(a->pos[0], a->pos[1], a->pos[2]);
    model_rotate_ordered(m.rotation_order, s32(a->angle_x), s32(a->angle_y), s32(a->angle_z));
    matrix_scale(m.scale, m.scale, m.scale);
    if (m.model_flags & model_flag_root_motion) matrix_translate(0, root[1], 0);
    else matrix_translate(root[0], root[1], root[2]);
    rotate_zyx(angles[0]);
    for (u32 k = 0; k < length; ++k) {
        matrix_translate(path[k]->offset[0], path[k]->offset[1], path[k]->offset[2]);
        if (k + 1 < length && u32(path[k]->bone_id) < actor_bone_count) rotate_zyx(angles[path[k]->bone_id]);
    }
    matrix_get_position(out);
    matrix_pop(1);
    return 1;
}

} // namespace

s32 boss19_root_heading(const s32 angles[3]) {
    if (!matrix_push(nullptr)) return 0;
    matrix_identity();
    rotate_zyx(angles);
    const f32 ahead[3] = { 0.0f, 0.0f, 1.0f };
    f32 v[3];
    matrix_transform_vector(ahead, v);
    matrix_pop(1);
    if (v[0] == 0.0f && v[2] == 0.0f) return 0;   // facing straight up or down: no heading
    return angle_from_radians(wqArcTan2(v[0], v[2]));
}

s32 boss19_take_turn(actor* a) {
    actor_part& root = a->parts[0];
    s32 start = 0;
    s32 first[3] = { 0, 0, 0 };
    if (const u8* frame = motion_get_frame(a->model.model_type, a->model.motion_id, 0))
        if (motion_read_bone(a->model.model_type, frame, 0, first)) start = boss19_root_heading(first);
    const s32 turn = s32(s16(boss19_root_heading(root.angles) - start));
    a->angle_y += u32(turn);
    // The root is turned back about the vertical as a whole rotation, not by its y angle alone:
    // with the body leaning, only this leaves every bone where it was. The chest and the pelvis
    // hang from the root and come back with it.
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_rotate_y(-turn);
        rotate_zyx(root.angles);
        s32 x = 0, y = 0, z = 0;
        math_matrix_to_angles_zyx(&x, &y, &z);
        matrix_pop(1);
        root.angles[0] = x;
        root.angles[1] = y;
        root.angles[2] = z;
    }
    return turn;
}

void boss19_set_anchored(actor* a, s32 motion, s32 part) {
    model_state& m = a->model;
    pose_angles before{};
    for (u32 i = 0; i < actor_bone_count; ++i) std::memcpy(before[i], a->parts[i].angles, sizeof before[i]);
    f32 root_before[3];
    std::memcpy(root_before, m.root, sizeof root_before);
    motion_set(m, motion);
    const u8* frame = motion_get_frame(m.model_type, motion, 0);
    if (!frame) return;   // a motion that cannot be had leaves the pose, and the boss, as they are
    pose_angles after{};
    std::memcpy(after, before, sizeof after);
    for (u32 i = 0; i < actor_bone_count; ++i) motion_read_bone(m.model_type, frame, s32(i), after[i]);
    f32 root_after[3] = { 0.0f, 0.0f, 0.0f };
    motion_read_root(frame, root_after);
    f32 was[3];
    f32 now[3];
    if (part_world_under(a, part, root_before, before, was) && part_world_under(a, part, root_after, after, now))
        for (u32 k = 0; k < 3; ++k) a->pos[k] += was[k] - now[k];
    // The new pose is the one on the screen from here: the next motion blends from it.
    for (u32 i = 0; i < actor_bone_count; ++i) std::memcpy(a->parts[i].angles, after[i], sizeof after[i]);
    std::memcpy(m.root, root_after, sizeof m.root);
}
