/*
 * Plays motions on a skeleton with a base track and a second track that can take over part of the
 * body, and works out the pose. A play call sets a track's motion and blend fields, gives it bones
 * and fills their blend-from and blend-to poses. The advance calls turn the frame counters into
 * motion frames and refill the poses once a blend is over; motion_prepare_tracks and the pose
 * calls read the result without changing the model. A bone's track number decides which track
 * drives it. Poses load only once motion_make_current has given the model its bones.
 */
#include "motion_tracks.h"

#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "actor_services.h"
#include "angle_math.h"
#include "matrix_transforms.h"
#include "model_bank.h"

model_state* g_model_current = nullptr;
actor_part* g_model_bones = nullptr;

namespace {

// Casting a double outside the s32 range is undefined, so the ends are pinned first; NaN, the one
// value unequal to itself, gives 0.
s32 saturate_s32(f64 v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 0x7FFFFFFF;
    if (v <= -2147483648.0) return s32(-0x7FFFFFFF - 1);
    return s32(v);
}

// Blend frames + 1, kept inside the 8-bit field.
s8 blend_length_of(s32 blend_frames) {
    // The sum is made in 64 bits so that the largest s32 cannot overflow. 5 blend frames give 6,
    // 200 give 127, and a negative number gives 1, so the length is a usable divisor.
    const s64 length = s64(blend_frames) + 1;
    if (length < 1) return 1;
    if (length > 127) return 127;
    return s8(length);
}

s32 clamp_start(s32 start, s32 n) { return start < 0 ? 0 : (start > n ? n : start); }

const bone_tree_node* tree_of(const model_state& m) {
    if (m.model_type < 0 || u32(m.model_type) >= bone_tree_kind_count) return nullptr;
    return g_bone_tree_table[m.model_type];
}

const bone_tree_node* find_in(const bone_tree_node* node, s32 bone_id, u32 depth) {
    if (!node || depth > actor_bone_count) return nullptr;
    if (node->bone_id == bone_id) return node;
    for (s16 i = 0; i < node->child_count; ++i)
        if (const bone_tree_node* n = find_in(node->children[i], bone_id, depth + 1)) return n;
    return nullptr;
}

bool bone_ok(s32 id) { return id >= 0 && u32(id) < actor_bone_count; }

template <class F>
void walk(const bone_tree_node* node, F&& f, u32 depth = 0) {
    if (!node || depth > actor_bone_count) return;
    f(*node);
    for (s16 i = 0; i < node->child_count; ++i) walk(node->children[i], f, depth + 1);
}

void assign_track(actor_part* bones, const bone_tree_node* sub, s16 track) {
    walk(sub, [&](const bone_tree_node& n) {
        if (bone_ok(n.bone_id)) bones[n.bone_id].track = track;
    });
}

void all_bones_to_track0(model_state& m) {
    if (!m.bones) return;
    for (u32 i = 0; i < actor_bone_count; ++i) m.bones[i].track = 0;
}

s32* slot_angles(actor_part& b, u32 slot) {
    return slot == pose_slot_current ? b.angles : slot == pose_slot_blend_from ? b.blend_from : b.blend_to;
}
f32* slot_root(model_state& m, u32 slot) {
    return slot == pose_slot_current ? m.root : slot == pose_slot_blend_from ? m.root_blend_start : m.root_blend_end;
}

// A data frame into a pose slot, for the bones of the track inside the track's sub-tree. A
// frame that cannot be had leaves the slot as the current pose, so the pose stays.
void load_pose_slot(model_state& m, u32 slot, const u8* frame, s32 track) {
    if (!m.bones) return;
    const u8 sub = m.subtree[track & 1];
    // Sub-tree 9 counts as the whole body here, though motion_start_track looks 9 up as a bone.
    // The two tracks share one root and one pair of root blend ends, so a track on a smaller part
    // leaves them alone.
    const bool whole = sub == 0 || sub == 9;
    if (whole) {
        f32* r = slot_root(m, slot == pose_slot_copy_current ? pose_slot_blend_from : slot);
        if (slot == pose_slot_copy_current || !frame) std::memcpy(r, m.root, sizeof m.root);
        else motion_read_root(frame, r);
    }
    const bone_tree_node* tree = tree_of(m);
    const bone_tree_node* start = whole ? tree : find_in(tree, sub, 0);
    walk(start, [&](const bone_tree_node& n) {
        if (!bone_ok(n.bone_id)) return;
        actor_part& b = m.bones[n.bone_id];
        if (b.track != track) return;
        if (slot == pose_slot_copy_current) {
            std::memcpy(b.blend_from, b.angles, sizeof b.angles);
            return;
        }
        s32* out = slot_angles(b, slot);
        if (!frame || !motion_read_bone(m.model_type, frame, n.bone_id, out))
            std::memcpy(out, b.angles, sizeof b.angles);
    });
}

const u8* frame_of(const model_state& m, s32 track, s32 data_frame) {
    return motion_get_frame(m.model_type, track ? m.motion_id1 : m.motion_id, data_frame);
}

// Blend-to becomes the midpoint of blend-from and blend-to (root halfway, angles the shorter way).
void midpoint_blend_to(model_state& m, s32 track) {
    if ((m.subtree[track & 1] == 0 || m.subtree[track & 1] == 9))
        for (int i = 0; i < 3; ++i) m.root_blend_end[i] = m.root_blend_start[i] + 0.5f * (m.root_blend_end[i] - m.root_blend_start[i]);
    if (!m.bones) return;
    for (u32 i = 0; i < actor_bone_count; ++i) {
        actor_part& b = m.bones[i];
        if (b.track != track) continue;
        for (int k = 0; k < 3; ++k) b.blend_to[k] = motion_angle_rule(b.blend_from[k], b.blend_to[k], 0.5f);
    }
}

struct track_ref {
    s32& counter;
    s32& motion_frame;
    s32& data_frame;
    s32& motion_id;
    s32& blend_start;
    s8& blend_length;
    u8& flags;
};
track_ref track_of(model_state& m, s32 track) {
    if (track == 1)
        return { m.frame_counter1, m.motion_frame1, m.data_frame1, m.motion_id1, m.blend_start[1], m.blend_length[1], m.track_flags[1] };
    return { m.frame_counter, m.motion_frame, m.data_frame, m.motion_id, m.blend_start[0], m.blend_length[0], m.track_flags[0] };
}

// Step 2 of advancing a track: 1 while the blend goes on.
bool blend_step(track_ref t) {
    // With 5 blend frames blend_length is 6 and d runs from 1 to 6 while the blend shows. At d = 7
    // the blend ends and the counter becomes the motion frame + 1, so play goes on from the start
    // frame. If the counter jumped elsewhere, the blend ends but the counter keeps its value.
    const s64 d = s64(t.counter) - t.blend_start;
    const s64 length = s64(t.blend_length) + 1;
    if (d >= 0 && d < length) return true;
    if (d == length) t.counter = saturate_s32(f64(t.motion_frame) + 1);
    t.flags &= u8(~track_blending);
    return false;
}

// Step 3: the motion frame from the counter, with the half-frame rule.
void frame_step(model_state& m, s32 track) {
    track_ref t = track_of(m, track);
    const s32 n = motion_frame_count(t.motion_id);
    const s32 f = motion_wrap_frame(t.counter, n);
    t.motion_frame = f;
    t.data_frame = f / 2;
    // An odd frame lies between two stored ones: frame 7 of 20 loads data frames 3 and 4 as the
    // two ends. The last frame is left out because an odd N has a data frame of its own there.
    if ((f & 1) && f != n) {
        s32 next = t.data_frame + 1;
        if (next > n / 2) next = 0;
        load_pose_slot(m, pose_slot_blend_from, frame_of(m, track, t.data_frame), track);
        load_pose_slot(m, pose_slot_blend_to, frame_of(m, track, next), track);
        t.flags |= track_half_frame;
        // Start and length are borrowed so that motion_prepare_tracks gets t = 1 / 2 from the same
        // division it uses for blends.
        t.blend_start = saturate_s32(f64(t.counter) - 1);
        t.blend_length = 2;
        return;
    }
    if (f & 1) t.data_frame = f / 2 + 1;
    t.flags &= u8(~track_half_frame);
    load_pose_slot(m, pose_slot_current, frame_of(m, track, t.data_frame), track);
}

// Leaves the frame counter alone. Starting the blend one count back makes the first step 1 /
// length instead of 0. It must run before motion_start_track, which reads the motion frame and
// data frame set here.
void start_common(model_state& m, s32 track, s32 motion_id, s32 start_frame, s32 blend_frames) {
    track_ref t = track_of(m, track);
    t.motion_id = motion_id;
    t.motion_frame = clamp_start(start_frame, motion_frame_count(motion_id));
    t.data_frame = t.motion_frame / 2;
    t.blend_start = saturate_s32(f64(t.counter) - 1);
    t.blend_length = blend_length_of(blend_frames);
}

} // namespace

void motion_make_current(model_state& model, actor_part* bones) {
    model.bones = bones;
    g_model_current = &model;
    g_model_bones = bones;
}

s32 motion_frame_count(s32 motion_id) {
    if (motion_id < 0 || u32(motion_id) >= motion_slot_count) return 0;
    const s16 n = g_motion_frame_counts[motion_id];
    return n < 0 ? 0 : n;
}

// N = 16 makes 17 frames, so counter 17 gives 0, 35 gives 1 and -1 gives 16. The span is 1 or
// more, which keeps the remainder defined.
s32 motion_wrap_frame(s64 counter, s32 frame_count) {
    const s64 span = s64(frame_count < 0 ? 0 : frame_count) + 1;
    s64 f = counter % span;
    if (f < 0) f += span;
    return s32(f);
}

// Gives 0 and leaves out untouched on failure, which the pose calls use to keep the angles they
// had put there. Bone 3 lies at byte 12 + 18 = 30.
u32 motion_read_bone(s32 model_type, const u8* frame, s32 bone_id, s32 out[3]) {
    if (!frame || model_type < 0 || u32(model_type) >= model_type_count) return 0;
    if (bone_id < 0 || bone_id >= g_model_bone_counts[model_type]) return 0;
    s16 v[3];
    std::memcpy(v, frame + 12 + 6 * bone_id, sizeof v);
    for (int i = 0; i < 3; ++i) out[i] = v[i];
    return 1;
}

void motion_read_root(const u8* frame, f32 out[3]) { std::memcpy(out, frame, 12); }

// A full turn is 65536. From 65000 to 500 the difference masks to 1036, so halfway is 65518 and
// not a turn back through 32750. Exactly half a turn goes upward, and the result may pass 65535 as
// it is not wrapped.
s32 motion_angle_rule(s32 from, s32 to, f32 t) {
    s32 d = s32((u32(to) - u32(from)) & 0xFFFFu);
    if (d > 32768) d -= 65536;
    return saturate_s32(std::trunc(f64(from) + f64(f32(d) * t)));
}

// Splits the rotation from a to b into a swing that tilts the Y axis and a twist about Y, scales
// both angles by t and applies them on top of a. The result is left as the current matrix,
// replacing what was there, so the caller pushes first.
void math_blend_rotation(const f32* a, const f32* b, f32 t) {
    // R = b x inverse(a) on the 3 x 3 parts; inverse(a) is its transpose.
    f32 r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[3 * i + j] = b[4 * i] * a[4 * j] + b[4 * i + 1] * a[4 * j + 1] + b[4 * i + 2] * a[4 * j + 2];
    const f32* y = r + 3;   // R applied to (0, 1, 0)
    const s32 swing = angle_from_radians(std::atan2(std::sqrt(y[0] * y[0] + y[2] * y[2]), y[1]));
    matrix_set(a);
    if (swing == 0) {
        const s32 twist = angle_from_radians(std::atan2(-r[2], r[0]));
        matrix_rotate_y(saturate_s32(std::trunc(f64(t) * twist)));
        return;
    }
    // The axis is at right angles to Y and to its image. At half a turn the image is -Y and this
    // gives no direction, so X is taken.
    f32 axis[3] = { y[2], 0.0f, -y[0] };
    if (swing == -0x8000 || swing == 0x8000) axis[0] = 1.0f, axis[2] = 0.0f;
    // The twist that remains once the swing is undone: R x inverse(swing), its image of +X.
    matrix_push(nullptr);
    matrix_identity();
    matrix_rotate_axis(axis, swing);
    f32 s[16];
    matrix_get(s);
    matrix_pop(1);
    f32 q0[3];
    for (int j = 0; j < 3; ++j) q0[j] = r[0] * s[4 * j] + r[1] * s[4 * j + 1] + r[2] * s[4 * j + 2];
    const s32 twist = angle_from_radians(std::atan2(-q0[2], q0[0]));
    matrix_rotate_axis(axis, saturate_s32(std::trunc(f64(t) * swing)));
    matrix_rotate_y(saturate_s32(std::trunc(f64(t) * twist)));
}

// Turns both poses into matrices, blends those and reads the angles back before the pop. Both ends
// must be built in the same z, y, x order; the push keeps the caller's matrix.
void motion_blend_angles(const s32 from[3], const s32 to[3], f32 t, s32 out[3]) {
    if (!matrix_push(nullptr)) {   // a full stack: no room to blend on; take the target
        std::memcpy(out, to, 3 * sizeof(s32));
        return;
    }
    f32 a[16], b[16];
    matrix_identity();
    matrix_rotate_z(from[2]), matrix_rotate_y(from[1]), matrix_rotate_x(from[0]);
    matrix_get(a);
    matrix_identity();
    matrix_rotate_z(to[2]), matrix_rotate_y(to[1]), matrix_rotate_x(to[0]);
    matrix_get(b);
    math_blend_rotation(a, b, t);
    math_matrix_to_angles_yxz(&out[0], &out[1], &out[2]);
    matrix_pop(1);
}

// A cut without a blend: no pose is loaded here, so the bones keep their angles until the next
// advance. Frame 0 becomes the root reference because the motion starts there.
void motion_set(model_state& m, s32 motion_id) {
    m.motion_id = motion_id;
    m.frame_counter = m.motion_frame = m.data_frame = m.previous_data_frame = 0;
    m.track_flags[0] = 0;
    m.active_track = 0;
    all_bones_to_track0(m);
    if (m.model_flags & model_flag_root_motion)
        if (const u8* frame = motion_get_frame(m.model_type, motion_id, 0)) motion_read_root(frame, m.root_reference);
}

void motion_play(model_state& m, s32 motion_id, s32 start_frame, s32 blend_frames) {
    start_common(m, 0, motion_id, start_frame, blend_frames);
    m.track_flags[0] = u8((m.track_flags[0] & ~track_half_frame) | track_blending);
    motion_start_track(m, 0, motion_id, 0);
}

void motion_play_track0_mode9(model_state& m, s32 motion_id, s32 start_frame, s32 blend_frames) {
    const s8 was = m.active_track;
    start_common(m, 0, motion_id, start_frame, blend_frames);
    m.track_flags[0] = u8((m.track_flags[0] & ~track_half_frame) | track_blending);
    motion_start_track(m, 9, motion_id, 0);
    // motion_start_track made track 0 the active one; this puts a running second track back.
    if (was == 1) m.active_track = 1;
}

void motion_play_track1(model_state& m, s32 subtree_bone, s32 motion_id, s32 start_frame, s32 blend_frames) {
    start_common(m, 1, motion_id, start_frame, blend_frames);
    m.track_flags[1] = u8((m.track_flags[1] & ~track_half_frame) | track_blending | track_keep_looping);
    motion_start_track(m, subtree_bone, motion_id, 1);
}

void motion_play_track1_loops(model_state& m, s32 subtree_bone, s32 motion_id, s32 start_frame, s32 blend_frames,
                              s32 return_blend) {
    start_common(m, 1, motion_id, start_frame, blend_frames);
    // Clears keep-looping, returning and half-frame (0x38), so motion_advance_track1 ends the
    // track once the last frame is reached.
    m.track_flags[1] = u8((m.track_flags[1] & 0xC7) | track_blending);
    // 0 (a return blend of -1 or less) ends the track without a return.
    const s64 back = s64(return_blend) + 1;
    m.return_blend_length = s8(back < 0 ? 0 : (back > 127 ? 127 : back));
    motion_start_track(m, subtree_bone, motion_id, 1);
}

// Blends to frame 0 of the motion track 0 is playing. The track stays active until
// motion_advance_track1 sees track 0 at that same frame, so the bones change hands without a jump.
void motion_track1_return(model_state& m, s32 subtree_bone, s32 return_blend) {
    m.motion_id1 = m.motion_id;
    m.motion_frame1 = m.data_frame1 = 0;
    m.return_blend_length = 0;
    m.blend_start[1] = saturate_s32(f64(m.frame_counter1) - 1);
    m.blend_length[1] = blend_length_of(return_blend);
    m.track_flags[1] = u8((m.track_flags[1] & 0xD7) | track_blending | track_returning);
    motion_start_track(m, subtree_bone, m.motion_id1, 1);
}

void motion_start_track(model_state& m, s32 subtree_bone, s32 motion_id, s32 track) {
    track &= 1;
    m.subtree[track] = u8(subtree_bone);
    m.active_track = s8(track);
    g_model_current = &m;
    if (!m.bones) return;
    g_model_bones = m.bones;
    if (subtree_bone == 0) {
        for (u32 i = 0; i < actor_bone_count; ++i) m.bones[i].track = s16(track);
    } else {
        assign_track(m.bones, actor_find_bone(subtree_bone), s16(track));
    }
    track_ref t = track_of(m, track);
    const s32 n = motion_frame_count(motion_id);
    const s32 f = t.motion_frame;
    s32 d = t.data_frame;
    // Blend-from serves as scratch here: for start frame 7 it takes data frame 3 and blend-to
    // takes 4, and their midpoint becomes the target. Only then may the current pose overwrite
    // blend-from.
    if ((f & 1) && f < n) {
        load_pose_slot(m, pose_slot_blend_from, motion_get_frame(m.model_type, motion_id, d), track);
        load_pose_slot(m, pose_slot_blend_to, motion_get_frame(m.model_type, motion_id, d + 1), track);
        midpoint_blend_to(m, track);
        load_pose_slot(m, pose_slot_copy_current, nullptr, track);
        return;
    }
    if (f & 1) d += 1;
    load_pose_slot(m, pose_slot_copy_current, nullptr, track);
    load_pose_slot(m, pose_slot_blend_to, motion_get_frame(m.model_type, motion_id, d), track);
}

// During a blend the motion frame stands at the start frame, so a blend into the last frame
// reports the motion finished from its first step.
void motion_advance_track0(model_state& m) {
    m.motion_finished = m.motion_near_end = 0;
    bool blending = (m.track_flags[0] & track_blending) && blend_step(track_of(m, 0));
    if (!blending) frame_step(m, 0);
    const s32 n = motion_frame_count(m.motion_id);
    m.motion_finished = m.motion_frame >= n;
    m.motion_near_end = m.motion_frame >= n - 1;
}

void motion_advance_track1(model_state& m) {
    if (m.active_track != 1) return;
    u8& flags = m.track_flags[1];
    if (flags & track_returning) {
        // Same end test as blend_step but without resetting the counter, because the motion frame
        // stays at 0 while the track waits.
        if (s64(m.frame_counter1) - m.blend_start[1] >= s64(m.blend_length[1]) + 1) flags &= u8(~track_blending);
        if (!(flags & track_blending) && m.motion_frame == m.motion_frame1) {
            flags &= u8(~track_returning);
            m.active_track = 0;
            all_bones_to_track0(m);
        }
        return;
    }
    if ((flags & track_blending) && blend_step(track_of(m, 1))) return;
    frame_step(m, 1);
    if (m.motion_frame1 >= motion_frame_count(m.motion_id1) && !(flags & track_keep_looping)) {
        if (m.return_blend_length > 0) {
            motion_track1_return(m, 1, m.return_blend_length);
        } else {
            m.active_track = 0;
            all_bones_to_track0(m);
        }
    }
}

void motion_prepare_tracks(const model_state& m, motion_step steps[2]) {
    for (s32 k = 0; k < 2; ++k) {
        motion_step& s = steps[k];
        s = {};
        const u8 flags = m.track_flags[k];
        s.blending = flags & track_blending;
        if (k > m.active_track) {
            s.plain = 1;   // an inactive track drives no bone
            continue;
        }
        if (!(flags & (track_blending | track_half_frame))) {
            s.plain = 1;
            s.frame = motion_get_frame(m.model_type, k ? m.motion_id1 : m.motion_id, k ? m.data_frame1 : m.data_frame);
            continue;
        }
        const s32 length = m.blend_length[k];
        const s64 d = s64(k ? m.frame_counter1 : m.frame_counter) - m.blend_start[k];
        // A blend of length 6 gives 1/6 up to 6/6 = 1, the target pose itself; a half frame gives
        // 1/2.
        s.t = length <= 0 ? 1.0f : f32(d) / f32(length);
    }
}

void motion_pose_root(const model_state& m, const motion_step& s, f32 root[3], s32 angles[3]) {
    const actor_part* b0 = m.bones;
    if (s.plain) {
        std::memcpy(root, m.root, 3 * sizeof(f32));
        if (b0) std::memcpy(angles, b0->angles, 3 * sizeof(s32));
        if (s.frame) {
            motion_read_root(s.frame, root);
            motion_read_bone(m.model_type, s.frame, 0, angles);
        }
        return;
    }
    for (int i = 0; i < 3; ++i) root[i] = m.root_blend_start[i] + s.t * (m.root_blend_end[i] - m.root_blend_start[i]);
    if (!b0) return;
    // Blends between motions turn bone 0 through matrices; half frames go angle by angle, and here
    // the model flag for rotation half frames has no say.
    if (s.blending) {
        motion_blend_angles(b0->blend_from, b0->blend_to, s.t, angles);
    } else {
        for (int i = 0; i < 3; ++i) angles[i] = motion_angle_rule(b0->blend_from[i], b0->blend_to[i], s.t);
    }
}

void model_pose_bone(const model_state& m, const motion_step steps[2], s32 bone_id, s32 angles[3]) {
    if (!m.bones || !bone_ok(bone_id)) return;
    const actor_part& b = m.bones[bone_id];
    const motion_step& s = steps[b.track == 1 ? 1 : 0];
    // The bone's own angles go in first, so a failed read leaves the pose as it was.
    std::memcpy(angles, b.angles, 3 * sizeof(s32));
    if (s.plain) {
        if (s.frame) motion_read_bone(m.model_type, s.frame, bone_id, angles);
        return;
    }
    if (!s.blending && !(m.model_flags & model_flag_rotation_half_frames)) {
        for (int i = 0; i < 3; ++i) angles[i] = motion_angle_rule(b.blend_from[i], b.blend_to[i], s.t);
        return;
    }
    motion_blend_angles(b.blend_from, b.blend_to, s.t, angles);
}
