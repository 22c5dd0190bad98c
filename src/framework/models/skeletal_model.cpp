/*
 * Poses a bone tree from motion frames, moves the owning actor by the motion's root and draws the
 * bone models in the same walk. model_init sets the state up and takes the first pose; after that
 * model_update advances the tracks, poses the root, applies root motion, walks the child bones,
 * runs the channels and draws the extra parts. The matrix stack carries each parent's transform
 * down the recursion, so pushes and pops must balance. The owner comes from g_current_actor, and
 * the drawing functions read g_model_bones, so both must belong to the model being handled.
 */
#include "actor_registry.h"
#include "skeletal_model.h"

#include <cstring>

#include "actor_record.h"
#include "actor_services.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "stage_services.h"
#include "wq_math.h"

model_part_entry g_part_table[model_part_table_size] = {};

namespace {

bool bone_ok(s32 id) { return id >= 0 && u32(id) < actor_bone_count; }

// Null for a type outside the table. Callers then skip the child bones but still handle the root.
const bone_tree_node* tree_of(const model_state& m) {
    if (m.model_type < 0 || u32(m.model_type) >= bone_tree_kind_count) return nullptr;
    return g_bone_tree_table[m.model_type];
}

// The same order as the default case of model_rotate_ordered, which model_init selects with
// rotation order 5.
void rotate_zyx(const s32 a[3]) {
    matrix_rotate_z(a[2]);
    matrix_rotate_y(a[1]);
    matrix_rotate_x(a[0]);
}

struct actor_view {
    f32 position[3] = {};
    s32 angles[3] = {};
};
actor_view owner_view(const f32* position) {
    actor_view v;
    if (position) std::memcpy(v.position, position, sizeof v.position);
    if (const actor* a = g_current_actor) {
        v.angles[0] = s32(a->angle_x), v.angles[1] = s32(a->angle_y), v.angles[2] = s32(a->angle_z);
    }
    return v;
}


// Frame 0 of track 0's motion, for the initial pose; null when it cannot be had.
const u8* g_initial_frame = nullptr;

void initial_pose_node(model_state& m, const bone_tree_node* node, u32 depth) {
    // The depth limit ends the recursion even if the tree's links form a loop, and the id check
    // keeps the bone index inside the array.
    if (!node || depth > actor_bone_count || !bone_ok(node->bone_id)) return;
    actor_part& b = m.bones[node->bone_id];
    b.part_model = node->model_id;
    b.class_word = 33;
    b.part_size = 0;
    std::memset(b.part_offset, 0, sizeof b.part_offset);
    if (const actor* a = g_current_actor) {
        // Rows count from bone 1, since bone 0 is the root and does not pass through here.
        const enemy_part_row* row = enemy_part_table_row(actor_kind(*a), node->bone_id - 1);
        // A row holds only for the model it was made for; on a mismatch the zero size and offset
        // set above remain.
        if (row && row->model_id == node->model_id) {
            // No constructor sets the actor's scale: unset, it is 1, as for the damage models.
            b.part_size = row->radius * (a->scale > 0.0f ? a->scale : 1.0f);
            std::memcpy(b.part_offset, row->offset, sizeof b.part_offset);
        }
    }
    if (!matrix_push(nullptr)) return;
    matrix_translate(node->offset[0], node->offset[1], node->offset[2]);
    motion_read_bone(m.model_type, g_initial_frame, node->bone_id, b.angles);
    rotate_zyx(b.angles);
    matrix_get(b.bone_matrix);
    for (s16 i = 0; i < node->child_count; ++i) initial_pose_node(m, node->children[i], depth + 1);
    matrix_pop(1);
}

// Moves the actor by the root's change since root_reference, then puts the actor's transform on
// the caller's matrix level, ready for bone 0. m.root must already hold this update's root.
void apply_root_motion(model_state& m, const actor_view& view_in) {
    actor* a = g_current_actor;
    actor_view view = view_in;
    const s32 n = motion_frame_count(m.motion_id);
    // A looped motion: the reference jumps with the root, less one step's worth. A motion of no
    // frames has no step to take.
    s32 jump = m.previous_data_frame - m.data_frame;
    if (jump < 0) jump = -jump;
    // With 40 frames the threshold is 10, so going from frame 39 to 0 counts as a jump. If the
    // root's z falls from 8 to 0, the reference becomes 0 + (0 - 8) / 40 = -0.2, and the actor
    // moves on by 0.2 instead of back by 8.
    if (n > 0 && jump > n / 4)
        for (int i = 0; i < 3; ++i) m.root_reference[i] = m.root[i] + (m.root[i] - m.root_reference[i]) / f32(n);
    // During such a blend the root shifts because two poses are being mixed. Making the reference
    // equal to the root gives a zero step, so the actor does not slide; this also overrides the
    // jump handling above.
    if ((m.track_flags[0] & track_blending) && !(m.track_flags[0] & track_half_frame))
        std::memcpy(m.root_reference, m.root, sizeof m.root);
    // If the push fails the reference is not updated either, so the missed movement is still in
    // the difference on the next update.
    if ((m.model_flags & model_flag_root_motion) && matrix_push(nullptr)) {
        // Starting from identity, not the camera's view, makes the result a world position that
        // can go straight into the actor.
        matrix_identity();
        matrix_translate(view.position[0], view.position[1], view.position[2]);
        rotate_zyx(view.angles);
        matrix_scale(m.scale, m.scale, m.scale);
        const f32 d[3] = { m.root[0] - m.root_reference[0], m.root[1] - m.root_reference[1], m.root[2] - m.root_reference[2] };
        f32 p[3];
        matrix_transform_point(d, p);
        matrix_pop(1);
        if (a) {
            a->pos[0] = p[0];
            a->pos[2] = p[2];
            if (m.model_flags & model_flag_root_height) a->pos[1] = p[1];
            // The model below is placed from this copy; without the refresh it would be drawn one
            // step behind the actor.
            std::memcpy(view.position, a->pos, sizeof view.position);
        }
        std::memcpy(m.root_reference, m.root, sizeof m.root);
    }
    // Runs after the actor has moved, but the placement below uses the local view, so a position
    // the hook writes to the actor shows from the next update.
    if (m.root_hook) m.root_hook();
    m.previous_data_frame = m.data_frame;
    matrix_translate(view.position[0], view.position[1], view.position[2]);
    model_rotate_ordered(m.rotation_order, view.angles[0], view.angles[1], view.angles[2]);
    matrix_scale(m.scale, m.scale, m.scale);
    // With root motion on, the root's x and z went into the actor's position, and adding them here
    // would count them twice.
    if (m.model_flags & model_flag_root_motion) matrix_translate(0, m.root[1], 0);
    else matrix_translate(m.root[0], m.root[1], m.root[2]);
}

// Chooses the bone whose position stands for the actor. For types 0 to 20, a close signal of 1
// gives bone 9, except for variant 4 without flag 0x8000000, which gives 1. Without the signal,
// variant 5 gives 9 and the others 2 or 1 by flag 0x10000000.
s32 focus_bone(const model_state& m, const actor& a) {
    if (m.model_type < 0 || m.model_type > 20) return 1;
    if (g_zombie_close_signal == 1) return (a.variant != 4 || (a.behaviour_flags & 0x8000000)) ? 9 : 1;
    if (a.variant == 5) return 9;
    return (a.behaviour_flags & 0x10000000) ? 2 : 1;
}

// The actor's reference point from the top: its camera-space point (where word panels aim)
// and its world point, the ground point that view_pos and the focus and target distances are
// taken from.
void take_reference_point(actor& a) {
    matrix_get_position(a.aim_point);
    std::memcpy(a.prev_view_pos, a.aim_point, sizeof a.prev_view_pos);
    // A level of its own, because the camera's world matrix is multiplied in to undo the view, and
    // the bones that follow still need the camera-space matrix.
    if (matrix_push(nullptr)) {
        matrix_multiply_right(camera_displayed_world());
        matrix_get_position(a.ground_pos);
        matrix_pop(1);
    }
}

// Poses one bone, draws it, then does the same for its children on top of its matrix. If the push
// fails the whole branch is skipped and keeps the matrices of the last update.
void update_bone(model_state& m, const motion_step steps[2], const bone_tree_node* node, u32 depth) {
    if (!node || depth > actor_bone_count || !bone_ok(node->bone_id)) return;
    if (!matrix_push(nullptr)) return;
    actor_part& b = m.bones[node->bone_id];
    matrix_translate(node->offset[0], node->offset[1], node->offset[2]);
    s32 angles[3];
    model_pose_bone(m, steps, node->bone_id, angles);
    rotate_zyx(angles);
    std::memcpy(b.angles, angles, sizeof angles);
    matrix_get(b.bone_matrix);
    actor* a = g_current_actor;
    // A part model of 0 skips drawing and the collision point, so part_view_pos keeps its last
    // value, but the children below are still posed and drawn.
    if (b.part_model != 0) {
        if ((m.model_flags & model_flag_draw_bones) && !model_bone_hidden(m, node->bone_id) && m.draw_bone) m.draw_bone(node);
        if (a && !(a->flags & actor_no_collision)) matrix_transform_point(b.part_offset, b.part_view_pos);
    }
    // The reference bone is taken whether or not it still has a model: a part shot off is
    // still posed, and a point left over from an earlier frame would take the height that
    // actor_update_view_position adds a second time.
    if (a && node->bone_id == focus_bone(m, *a)) {
        take_reference_point(*a);
        // A zombie kind is taken 3.5 lower in the world as variant 5, and while a crawler is
        // near unless it is enraged.
        if (m.model_type >= 0 && m.model_type <= 20 &&
            ((g_zombie_close_signal == 1 && !(a->behaviour_flags & 0x2000000)) || a->variant == 5))
            a->ground_pos[1] -= 3.5f;
    }
    for (s16 i = 0; i < node->child_count; ++i) update_bone(m, steps, node->children[i], depth + 1);
    matrix_pop(1);
}

} // namespace

f32 model_type_scale(s32 type) {
    if (type == 30) return 0.6f;
    if (type == 31) return 0.7f;
    if (type >= 32 && type <= 56) return 0.9f;
    return 1.0f;
}

void model_rotate_ordered(u32 order, s32 x, s32 y, s32 z) {
    switch (order) {
    case 0: matrix_rotate_x(x), matrix_rotate_y(y), matrix_rotate_z(z); break;
    case 1: matrix_rotate_x(x), matrix_rotate_z(z), matrix_rotate_y(y); break;
    case 2: matrix_rotate_y(y), matrix_rotate_x(x), matrix_rotate_z(z); break;
    case 3: matrix_rotate_y(y), matrix_rotate_z(z), matrix_rotate_x(x); break;
    case 4: matrix_rotate_z(z), matrix_rotate_x(x), matrix_rotate_y(y); break;
    default: matrix_rotate_z(z), matrix_rotate_y(y), matrix_rotate_x(x); break;
    }
}

void model_init(model_state& m, const f32* position, actor_part* bones) {
    if (!bones) return;
    // The type is exchanged before anything is looked up by it, so the scale, channels and bone
    // tree all follow the new type.
    if (g_game_mode == 7) {
        if (m.model_type == 57) m.model_type = 86;
        else if (m.model_type == 58) m.model_type = 87;
    }
    if (g_current_actor) g_current_actor->model.model_type = m.model_type;
    // model_initial_pose replaces the top matrix outright; this level protects the caller's.
    const bool pushed = matrix_push(nullptr);
    m.scale = model_type_scale(m.model_type);
    m.frame_counter = m.previous_data_frame = m.data_frame = m.motion_frame = 0;
    m.blend_start[0] = 0;
    m.blend_length[0] = 0;
    m.track_flags[0] = 0;
    m.active_track = 0;
    motion_make_current(m, bones);
    for (u32 i = 0; i < actor_bone_count; ++i) bones[i].track = 0;
    // The flags and the rotation order must be set before model_initial_pose, which reads both.
    m.model_flags = model_flag_draw_bones | model_flag_root_motion;
    m.rotation_order = 5;
    m.channel_count = model_channel_count(m.model_type);
    m.channels = nullptr;
    if (m.channel_count > 0) {
        m.channels = static_cast<model_channel_entry*>(task_alloc(u32(m.channel_count) * sizeof(model_channel_entry)));
        // Without memory for its channels the model still works; a count of 0 makes the later
        // loops pass over them.
        if (!m.channels) m.channel_count = 0;
        for (s32 i = 0; i < m.channel_count; ++i) m.channels[i] = { 0, 1, nullptr };
    }
    model_initial_pose(m, position, bones);
    // The hooks are reset on every init, so an actor with hooks of its own must set them after
    // this function.
    m.draw_bone = model_draw_bone_default;
    m.root_hook = nullptr;
    m.draw_extra_parts = model_draw_extra_parts;
    m.subtree[0] = m.subtree[1] = 0;
    target_slot_add(g_current_actor);
    if (pushed) matrix_pop(1);
    // Static because m.part_list keeps pointing at the list after the function returns. It is
    // assigned only now, as model_initial_pose ends by clearing part_list.
    static const s16 list_81[] = { 81, -1 };
    static const s16 list_82[] = { 82, -1 };
    if (m.model_type == 86) m.part_list = list_81;
    else if (m.model_type == 87) m.part_list = list_82;
    // Both numbers are drawn for every type, used or not, so each init takes the same two steps of
    // the random sequence.
    const s32 r1 = wqRand(0, 32767);
    const s32 r2 = wqRand(0, 32767);
    switch (m.model_type) {
    // The offsets are added after the initial pose, which resets part_model from the tree. For
    // type 20, r2 = 7 gives 7 % 3 + 1 = 2, so bone 5 uses the model two ids up; the base model
    // itself is never chosen there.
    case 1: bones[5].part_model += u32(r2 % 3), bones[8].part_model += u32(r1 % 3); break;
    case 19: bones[5].part_model += u32(r2 % 5), bones[8].part_model += u32(r1 % 5); break;
    case 20: bones[5].part_model += u32(r2 % 3 + 1), bones[8].part_model += u32(r1 % 3 + 1); break;
    case 22: bones[8].part_model += u32(r1 & 3), bones[5].part_model += u32(r2 & 3); break;
    default: break;
    }
}

void model_initial_pose(model_state& m, const f32* position, actor_part* bones) {
    if (!bones) return;
    motion_make_current(m, bones);
    const actor_view view = owner_view(position);
    matrix_set(camera_displayed_view());
    matrix_translate(view.position[0], view.position[1], view.position[2]);
    // Here the scale comes before the rotation, in apply_root_motion after it; being equal on all
    // axes, it gives the same result either way.
    matrix_scale(m.scale, m.scale, m.scale);
    model_rotate_ordered(m.rotation_order, view.angles[0], view.angles[1], view.angles[2]);
    g_initial_frame = motion_get_frame(m.model_type, m.motion_id, 0);
    std::memset(m.root, 0, sizeof m.root);
    if (g_initial_frame) motion_read_root(g_initial_frame, m.root);
    // With the reference equal to the root, the motion's starting offset is not taken for movement
    // on the first update.
    std::memcpy(m.root_reference, m.root, sizeof m.root);
    if (m.model_flags & model_flag_root_motion) matrix_translate(0, m.root[1], 0);
    else matrix_translate(m.root[0], m.root[1], m.root[2]);
    std::memset(bones[0].angles, 0, sizeof bones[0].angles);
    motion_read_bone(m.model_type, g_initial_frame, 0, bones[0].angles);
    rotate_zyx(bones[0].angles);
    const bone_tree_node* root = tree_of(m);
    if (root) {
        bones[0].part_model = root->model_id;
        bones[0].class_word = 33;
        matrix_get(bones[0].bone_matrix);
        if (root->child_count > 0 && g_current_actor) g_current_actor->flags |= 0x80;
        for (s16 i = 0; i < root->child_count; ++i) initial_pose_node(m, root->children[i], 1);
    }
    g_initial_frame = nullptr;
    m.part_list = nullptr;
}

// The position argument is ignored; model_update takes it from the current actor. The shadow is
// drawn after the pop, on the caller's matrix.
void model_update_draw(model_state& m, const f32*, actor_part* bones) {
    if (!bones) return;
    const bool pushed = matrix_push(nullptr);
    model_update(m, bones);
    if (pushed) matrix_pop(1);
    actor_draw_shadow(g_current_actor);
}

void model_update(model_state& m, actor_part* bones) {
    if (!bones) return;
    motion_make_current(m, bones);
    motion_advance_track0(m);
    motion_advance_track1(m);
    motion_step steps[2];
    motion_prepare_tracks(m, steps);
    // The root: its position and bone 0's angles from track 0, then root motion.
    f32 root[3];
    s32 angles[3];
    motion_pose_root(m, steps[0], root, angles);
    // Stored before apply_root_motion, which compares m.root with the reference of the previous
    // update.
    std::memcpy(m.root, root, sizeof root);
    apply_root_motion(m, owner_view(g_current_actor ? g_current_actor->pos : nullptr));
    std::memcpy(bones[0].angles, angles, sizeof angles);
    rotate_zyx(angles);
    matrix_get(bones[0].bone_matrix);
    // The root stands for the reference bone until that is posed; a tree without it keeps it.
    if (g_current_actor) take_reference_point(*g_current_actor);
    // The walk starts at the root's children, so bone 0 is posed but its own model does not go
    // through draw_bone.
    if (const bone_tree_node* root_node = tree_of(m))
        for (s16 i = 0; i < root_node->child_count; ++i) update_bone(m, steps, root_node->children[i], 1);
    for (s32 i = 0; m.channels && i < m.channel_count; ++i) {
        model_channel_entry& e = m.channels[i];
        if (!e.enabled) continue;
        // A channel whose start returns 0 is tried again on the next update; one that starts takes
        // its first step an update later.
        if (!e.started) e.started = u8(model_start_channel(m, i, bones));
        else model_step_channel(m, i);
    }
    if (m.part_list && m.draw_extra_parts) m.draw_extra_parts(m.part_list);
}

// Handles the entries below model_part_first_extra, which replace a bone's model, while draw_parts
// handles the rest, so one list can hold both kinds. If two entries name the same bone, the later
// one wins.
void model_apply_part_list(model_state& m) {
    if (!m.bones) return;
    for (const s16* p = m.part_list; p && *p >= 0; ++p) {
        if (*p >= model_part_first_extra || u32(*p) >= model_part_table_size) continue;
        const model_part_entry& e = g_part_table[*p];
        if (bone_ok(e.bone)) m.bones[e.bone].part_model = e.model_id;
    }
}

// Returns the negative end mark itself, not the place after it.
const s16* model_list_end(const s16* list) {
    if (!list) return list;
    while (*list >= 0) ++list;
    return list;
}

namespace {
void draw_parts(const s16* list, bool second_lights) {
    if (!list || !g_model_bones || !matrix_push(nullptr)) return;
    for (const s16* p = list; *p >= 0; ++p) {
        if (*p < model_part_first_extra || u32(*p) >= model_part_table_size) continue;
        const model_part_entry& e = g_part_table[*p];
        if (!bone_ok(e.bone)) continue;
        // Each part starts afresh from its bone's matrix, so the scales below do not build up from
        // part to part and one push serves the whole list.
        matrix_set(g_model_bones[e.bone].bone_matrix);
        if ((g_stage_mode_flags & 0x2) && e.bone == 2) matrix_scale(1.5f, 1.0f, 1.5f);
        // Both scales can apply to one part: on bone 2 with the stage flag set, model 3943 is
        // stretched in z by 1.5 x 1.25 = 1.875.
        if (e.model_id == 3943 || e.model_id == 3926) matrix_scale(1.0f, 1.0f, 1.25f);
        if (second_lights) model_draw_alt_lights(e.model_id);
        else model_draw(e.model_id);
    }
    matrix_pop(1);
}
} // namespace

void model_draw_extra_parts(const s16* list) { draw_parts(list, false); }
void model_draw_part_list(const s16* list) { draw_parts(list, true); }

void model_draw_bone_default(const bone_tree_node* node) {
    if (!node || !g_model_bones || !bone_ok(node->bone_id)) return;
    const u32 id = g_model_bones[node->bone_id].part_model;
    if (id == 0 || id > model_id_last) return;
    model_draw(id);
}

// Affects drawing only: update_bone still poses a hidden bone and computes its collision point.
// Type 23 hides bones 16 and up and never reaches the list below; for other types only bone 9 can
// be hidden, depending on the model it carries now.
u32 model_bone_hidden(const model_state& m, s32 bone_id) {
    if (m.model_type == 23) return bone_id > 15;
    if (bone_id != 9 || !m.bones) return 0;
    static const u32 hidden[] = { 3711, 3728, 3813, 3833, 3849, 3865, 3897, 3913, 4072, 5723 };
    for (u32 id : hidden)
        if (m.bones[9].part_model == id) return 1;
    return 0;
}
