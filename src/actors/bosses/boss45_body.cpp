// The segmented bodies of boss type 0x45 (the trio members and the chain): the body block,
// the poser that walks the kind's bone tree and bends the parts by code, and the drawer.
#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "actor_services.h"
#include "angle_math.h"
#include "boss45.h"
#include "camera_slots.h"
#include "float_to_int.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "sound_cues.h"
#include "task_tree.h"
#include "wq_kernel.h"

namespace {

constexpr f32 two_pi = 6.28318530718f;

// The trip through 16 bits folds an angle difference into -0x8000..0x7fff, the shorter way round:
// 0xff00 becomes -0x100. Easing code below needs this so that a part does not turn nearly a full
// circle.
s32 wrap16(s32 v) { return s32(s16(u16(u32(v)))); }

s32 angle_of(f32 y, f32 x) { return angle_from_radians(std::atan2(y, x)); }

bool is_chain(const actor* a) { return a->class_number == 8; }

// Multiplies a row vector by the camera's 4x4 world matrix, whose elements 12 to 14 are the
// translation. A camera index out of range falls back to slot 0.
void view_to_world(const f32 view[3], f32 out[3]) {
    const f32* w = g_camera_slots[g_camera_index < camera_slot_count ? g_camera_index : 0].world;
    for (u32 c = 0; c < 3; ++c) out[c] = view[0] * w[c] + view[1] * w[4 + c] + view[2] * w[8 + c] + w[12 + c];
}

u32 loop_start(u32 form) { return form == 0 ? 286 : 221; }


// States 10 and 11: part i follows the route its root has travelled.
void follow_path(actor* a, boss45_body& b, s32 i, s32& p, s32& q, s32& yaw_sum, s32& roll_sum) {
    const u32 form = g_boss45.form;
    const s32 step = form == 0 && b.attack_index == 2 ? 4 : 3;
    p = boss45_advance_point(p, step, b.point_count, s32(loop_start(form)));
    const boss45_point& P = b.points[p];
    const s32 yaw = angle_of(P.x - b.seg_x[i], P.z - b.seg_z[i]);
    b.seg_x[i + 1] = P.x;
    b.seg_y[i + 1] = P.y;
    b.seg_z[i + 1] = P.z;
    q = boss45_advance_point(q, step, b.point_count, s32(loop_start(form)));
    const boss45_point& Q = b.points[q];
    const f32 dx = Q.x - b.seg2_x[i], dz = Q.z - b.seg2_z[i];
    const s32 pitch = angle_of(-(Q.y - b.seg2_y[i]), std::sqrt(dx * dx + dz * dz));
    b.seg2_x[i + 1] = Q.x;
    b.seg2_y[i + 1] = Q.y;
    b.seg2_z[i + 1] = Q.z;
    s32* angle = b.chain_angle[i];
    // The matrices of the parts multiply up, so the turn already made by the parts before is taken
    // off. On a straight run along +z, part 1 gets 0x4000 - 0 and part 2 gets 0x4000 - 0x4000 = 0.
    angle[1] = ((yaw + 0x4000) & 0xffff) - yaw_sum;
    // Outside these route points angle[2] is left as it was, and roll_sum still counts the kept
    // value.
    if (form == 0 && b.root_point >= 1088 && b.root_point <= 1401) angle[2] = pitch - roll_sum;
    if (b.root_point == 1402) b.splash_armed = 0;
    yaw_sum += angle[1];
    roll_sum += angle[2];
    b.seg_yaw[i] = angle[1];
    b.seg_roll[i] = angle[2];
    (void)a;
}

// The chain's rules for part i.
void pose_chain_part(actor* a, boss45_body& b, s32 i, s32& p, s32& q, s32& yaw_sum, s32& roll_sum) {
    s32* angle = b.chain_angle[i];
    const u32 form = g_boss45.form;
    const s16 state = a->state;
    // Part 1 is seeded with the root's own route point before follow_path reads entry 1. Without
    // this the first heading would be measured from last frame's point.
    if (state >= 10 && state <= 12 && i == 1) {
        angle[0] = angle[2] = 0;
        const boss45_point& r = b.points[b.root_point];
        b.seg_x[1] = b.seg2_x[1] = r.x;
        b.seg_y[1] = b.seg2_y[1] = r.y;
        b.seg_z[1] = b.seg2_z[1] = r.z;
        if (state == 12) {
            const f32* eye = g_camera_slots[0].pose.eye;
            // The vector runs from the eye to the root, half a turn from the way to the camera, so
            // taking off a quarter turn gives the same heading offset that follow_path gets by
            // adding one.
            const s32 target = angle_of(r.x - eye[0], r.z - eye[2]) - 0x4000;
            b.seg_yaw[1] += wrap16(target - b.seg_yaw[1]) / 6;
            if (form == 0 && b.attack_index == 4) b.seg_yaw[1] = target;
            angle[1] = b.seg_yaw[1];
        } else {
            angle[1] = 0;
        }
    }
    if (state == 12 && i >= 2 && i <= b.chain_end) {
        // The relative yaws decay towards 0, which straightens the body: with divisor 10, 1000
        // goes to 900, then 810. In the special case the divisor grows from 5 at part 2 to 16 at
        // part 24, so later parts straighten more slowly. Integer division leaves a remainder
        // smaller than the divisor.
        const s32 divisor = form == 1 && b.attack_index == 4 ? i / 2 + 4 : 10;
        b.seg_yaw[i] += wrap16(-b.seg_yaw[i]) / divisor;
        if (form == 0 && b.attack_index == 4) b.seg_yaw[i] = 0;
        angle[1] = b.seg_yaw[i];
        if (form == 0 && b.attack_index == 3 && b.root_point > 1401) {
            b.seg_roll[i] += wrap16(angle[2] - b.seg_roll[i]) / 16;
            angle[2] = b.seg_roll[i];
        }
    }
    if ((state == 10 || state == 11) && i >= 1 && i <= b.chain_end) {
        // Parts from 16 on keep the angles they had. They are the last ones handled, so leaving p,
        // q and the sums unadvanced does not disturb an earlier part.
        const bool still = form == 0 && i >= 16 && a->model.motion_id == 63 && a->timer != 2 && a->timer != 6;
        if (!still) follow_path(a, b, i, p, q, yaw_sum, roll_sum);
    }
    // One full sine wave is spread along the chain: with chain_end 24, part 6 gets +512, part 12
    // gets 0 and part 18 gets -512. The check on chain_end guards the division.
    if (state == 14 && i >= 1 && i <= b.chain_end && b.chain_end > 0)
        angle[1] += float_to_int(512.0f * std::sin(two_pi * f32(i) / f32(b.chain_end)));
}

} // namespace

// The cast is unchecked, so the actor's class_block must be one made by boss45_body_alloc, or
// null.
boss45_body* boss45_body_of(actor* a) { return a ? static_cast<boss45_body*>(a->class_block) : nullptr; }

// Returns null when there is no room, leaving the actor for the caller to end. The block is zeroed
// because counters, flags and offsets are read before anything else sets them.
boss45_body* boss45_body_alloc(actor* a) {
    auto* b = static_cast<boss45_body*>(task_alloc_block(sizeof(boss45_body)));
    if (!b) {
        wqTrace("boss 0x45: no room for a %u-byte body block; the actor is not made\n", unsigned(sizeof(boss45_body)));
        return nullptr;
    }
    std::memset(b, 0, sizeof *b);
    a->class_block = b;
    return b;
}

// Part numbers run along the chain up to chain_end, followed by the two branches part_a and
// part_b. These numbers must match the order in which boss45_walk_next visits the bones.
void boss45_body_setup_parts(boss45_body& b, s16 kind) {
    const bool long_body = kind == boss45_kind_long;
    b.part_count = long_body ? 27 : 20;
    b.chain_end = long_body ? 24 : 17;
    b.part_a = long_body ? 25 : 18;
    b.part_b = long_body ? 26 : 19;
}

// Moves one point at a time so that a wrap lands on loop_start and the rest of the step still
// counts: with 2000 points and loop start 286, three steps from 1998 give 1999, 286, 287. An empty
// route gives 0, and a loop start beyond the route is taken as 0.
s32 boss45_advance_point(s32 p, s32 step, s32 point_count, s32 loop_start) {
    if (point_count <= 0) return 0;
    if (loop_start >= point_count) loop_start = 0;
    for (s32 k = 0; k < step; ++k) {
        ++p;
        if (p >= point_count) p = loop_start;
    }
    return p < 0 || p >= point_count ? loop_start : p;
}

// Goes down first children to chain_end, then visits its two children one after the other; bones
// below those two are not entered. For the long body that is 0 to 24, 25, 26, then null. The
// caller keeps remembered between calls and must start it at null.
const bone_tree_node* boss45_walk_next(const bone_tree_node* node, const boss45_body& b,
                                       const bone_tree_node** remembered) {
    if (!node) return nullptr;
    if (node->bone_id == b.chain_end && node->child_count >= 2 && node->children) {
        *remembered = node->children[1];
        return node->children[0];
    }
    if (node->bone_id < b.chain_end && node->child_count > 0 && node->children) return node->children[0];
    // The end of a branch: the second branch of the front end, once.
    const bone_tree_node* next = *remembered;
    *remembered = nullptr;
    return next;
}

// Rises from 0 after frame 40 to 1 at hit_frame, then falls to 0 at frame_count. With a hit at 60
// of 100 frames, frame 50 gives 10/20 = 0.5 and frame 80 gives 20/40 = 0.5. Up to frame 40
// out_changes stays 0, telling the caller to keep the old offsets.
f32 boss45_attack_factor(s32 frame, s32 hit_frame, s32 frame_count, u32* out_changes) {
    *out_changes = 0;
    if (frame <= 40) return 0.0f;
    *out_changes = 1;
    if (frame < hit_frame) return f32(frame - 40) / f32(hit_frame - 40);
    // Keeps the division below from having a zero or negative divisor.
    if (frame_count <= hit_frame) return 0.0f;
    return f32(frame_count - frame) / f32(frame_count - hit_frame);
}

void boss45_pose_offsets(actor* a, boss45_body& b, s32 i) {
    const s32 c = a->class_number;
    switch (a->state) {
    case 4:
        // Tied to part_a so that the counter moves once per pose. part_b is posed later in the
        // same pass, so both parts take the new offsets in one frame.
        if (g_boss45.form == 2 && c == 2 && i == b.part_a) boss45_blink(a);
        break;
    case 5: {
        if (c == 2) break;
        u32 changes = 0;
        const f32 t = boss45_attack_factor(a->model.motion_frame, b.hit_frame, motion_frame_count(a->model.motion_id),
                                           &changes);
        if (!changes) break;
        // The factors mirror around class 2: class 1 gives +144 and +258, class 3 gives -144 and
        // -258, at full strength.
        b.ofs_x[i] = float_to_int(f32(288 - 144 * c) * t);
        b.ofs_y[i] = float_to_int(f32(516 - 258 * c) * t);
        b.ofs_z[i] = 0;
        break;
    }
    case 6:
    case 7: {
        f32 k = (8.0f - a->flash) / 8.0f;
        if (k < 0.0f) k = 0.0f;   // a blend longer than 8 frames leaves the offsets at 0
        // The offset is scaled in place, so the factors of successive frames multiply and it dies
        // away faster than k alone would suggest.
        b.ofs_x[i] = float_to_int(f32(b.ofs_x[i]) * k);
        b.ofs_y[i] = float_to_int(f32(b.ofs_y[i]) * k);
        b.ofs_z[i] = float_to_int(f32(b.ofs_z[i]) * k);
        break;
    }
    default:
        break;
    }
}

// A negative blink_counter is a wait counted up to 0. From there 64 steps of 512 sweep half a sine
// wave: part_a goes from about -1536 up to 4864 at 0x4000 and back, and part_b takes the opposite
// sign. The closing offsets stay in place through the next wait.
void boss45_blink(actor* a) {
    boss45_body* b = boss45_body_of(a);
    if (!b) return;
    if (b->blink_counter < 0) {
        ++b->blink_counter;
        return;
    }
    b->blink_counter += 512;
    const f32 s = std::sin(f32(b->blink_counter) * two_pi / 65536.0f);
    b->ofs_z[b->part_a] = float_to_int(6400.0f * s - 1536.0f);
    b->ofs_z[b->part_b] = float_to_int(1536.0f - 6400.0f * s);
    if (b->blink_counter >= 0x8000) b->blink_counter = -300 - boss45_rand_upto(150);
}

// Builds a bone matrix and a view position for each part it reaches, using one running matrix.
// boss45_body_draw reads these results, so posing has to come first. The part index and the bone
// walk advance together and must stay in step.
void boss45_body_pose(actor* a) {
    boss45_body* bp = boss45_body_of(a);
    const s16 kind = a->model.model_type;
    if (!bp || kind < 0 || u32(kind) >= bone_tree_kind_count) return;
    boss45_body& b = *bp;
    const bone_tree_node* node = g_bone_tree_table[kind];
    if (!node) return;
    const bool chain = is_chain(a);
    s32 p = b.root_point, q = b.root_point, yaw_sum = 0, roll_sum = 0;
    if (chain && (b.point_count <= 0 || b.root_point < 0 || b.root_point >= b.point_count)) p = q = 0;

    matrix_push(nullptr);
    matrix_translate(a->pos[0], a->pos[1], a->pos[2]);
    matrix_rotate_z(s32(a->angle_z));
    matrix_rotate_y(s32(a->angle_y));
    matrix_rotate_x(s32(a->angle_x));

    const bone_tree_node* remembered = nullptr;
    s32 last = -1;
    const s32 count = b.part_count > s8(boss45_part_max) ? s32(boss45_part_max) : b.part_count;
    for (s32 i = 0; i < count && node; ++i) {
        if (chain) {
            if (b.point_count > 0) pose_chain_part(a, b, i, p, q, yaw_sum, roll_sum);
        } else {
            boss45_pose_offsets(a, b, i);
        }
        // The second branch hangs on the front end.
        if (i == b.part_b && b.chain_end >= 0) matrix_set(a->parts[b.chain_end].bone_matrix);
        if (i == 0 && !chain) {
            f32 root[3];
            std::memcpy(root, a->model.root, sizeof root);
            // An odd frame uses the mean of its root and the last stored even one: 10 then 12
            // gives 11. Storing happens on even frames alone, so averages do not feed into later
            // averages.
            if ((a->model.motion_frame & 1) == 0) {
                std::memcpy(b.root_memory, root, sizeof root);
            } else {
                for (u32 c = 0; c < 3; ++c) root[c] = (root[c] + b.root_memory[c]) * 0.5f;
            }
            matrix_translate(root[0], root[1], root[2]);
        }
        matrix_translate(node->offset[0], node->offset[1], node->offset[2]);
        actor_part& part = a->parts[i];
        // From chain_end on, the chain's parts take their angles from the motion plus offsets, as
        // the other bodies do; the parts before it are bent by code. The two paths also rotate in
        // opposite axis orders.
        if (chain && i < b.chain_end) {
            matrix_rotate_x(b.chain_angle[i][0]);
            matrix_rotate_y(b.chain_angle[i][1]);
            matrix_rotate_z(b.chain_angle[i][2]);
        } else {
            matrix_rotate_z(b.ofs_z[i]);
            matrix_rotate_y(b.ofs_y[i]);
            matrix_rotate_x(b.ofs_x[i]);
            matrix_rotate_z(part.angles[2]);
            matrix_rotate_y(part.angles[1]);
            matrix_rotate_x(part.angles[0]);
        }
        matrix_get(part.bone_matrix);
        matrix_transform_point(part.part_offset, part.part_view_pos);
        last = i;
        node = boss45_walk_next(node, b, &remembered);
    }
    matrix_pop(1);
    if (last >= 0) std::memcpy(a->prev_view_pos, a->parts[last].part_view_pos, sizeof a->prev_view_pos);
}

void boss45_body_draw(actor* a) {
    boss45_body* bp = boss45_body_of(a);
    if (!bp) return;
    boss45_body& b = *bp;
    const bool chain = is_chain(a);
    const u32 form = g_boss45.form;
    matrix_push(nullptr);
    const s32 count = b.part_count > s8(boss45_part_max) ? s32(boss45_part_max) : b.part_count;
    for (s32 i = 1; i < count; ++i) {
        actor_part& part = a->parts[i];
        matrix_set(part.bone_matrix);
        // Model numbers 0 and 1 draw nothing.
        if (part.part_model > 1) model_draw(part.part_model);
        if (a->state == 5 && i == b.part_b && b.attack_frames < 37) ++b.attack_frames;
        if (chain && a->state == 11 && i == b.chain_end) {
            ++b.attack_frames;
            matrix_push(nullptr);
            matrix_rotate_y(0x4000);
            matrix_translate(7.0f, -0.5f, 0.0f);
            matrix_scale(1.5f, 1.5f, 1.5f);
            // Both models are picked by the same counter but loop at different lengths, 39 and 32
            // frames, so the pairing shifts from loop to loop.
            model_draw(u32(2481 + b.attack_frames % 39));
            model_draw(u32(6769 + b.attack_frames % 32));
            matrix_pop(1);
        }
        if (chain && form == 0 && a->state >= 10 && a->state <= 12 && i < b.chain_end && b.root_point > 94 &&
            (b.root_point < 1306 || b.root_point > 1401)) {
            const s32 m = a->model.motion_id;
            const bool hidden = i >= 16 && (m == 61 || m == 62 || (m == 63 && a->model.motion_frame < 55));
            if (!hidden) {
                const u32 side = u32(2309 + g_frame_count % 24);
                matrix_push(nullptr);
                matrix_translate(4.0f, -1.5f, -3.2f);
                matrix_rotate_z(0x4000);
                matrix_rotate_y(0x8000);
                matrix_rotate_x(0x4000);
                model_draw(side);
                matrix_pop(1);
                matrix_push(nullptr);
                matrix_translate(4.0f, -1.5f, 3.2f);
                matrix_rotate_z(0x4000);
                matrix_rotate_x(0x4000);
                // The second copy is the same model mirrored in x and set at the opposite z.
                matrix_scale(-1.0f, 1.0f, 1.0f);
                model_draw(side);
                matrix_pop(1);
            }
        }
        if (chain && b.attack_index == 3 && b.root_point > 1086 && i == b.part_b && form == 0 && a->state != 14) {
            f32 world[3];
            view_to_world(part.part_view_pos, world);
            // splash_armed is set once the splash is made, so one passage below -15 makes one
            // splash; rising above -15 allows the next. The height is a world height, hence the
            // conversion from view space.
            if (!b.splash_armed && world[1] < -15.0f) {
                sound_play_cue(0x4116a9);
                boss45_splash_spawn(0, world[0], -15.0f, world[2]);
                b.splash_armed = 1;
            } else if (b.splash_armed && world[1] > -15.0f) {
                b.splash_armed = 0;
            }
        }
    }
    matrix_pop(1);
}
