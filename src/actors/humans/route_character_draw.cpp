// How the route character is drawn: its head turning toward what it looks at, the face played
// on the head model, its body height and push-out (the second hook) and its carried items.
#include <cstring>

#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "framework_services.h"
#include "free_camera.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "point_lights.h"
#include "route_character.h"
#include "route_character_parts.h"
#include "route_control.h"
#include "route_script.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "items.h"
#include "collision_manager.h"
#include "collision_meshes.h"
#include "zombie_bits.h"

namespace {

constexpr s32 part_head = 2;
// Angles here count 0x10000 to a full turn, so the pitch runs from -45 to 33.75 degrees and the
// yaw limit is 78.75 degrees to either side of the body.
constexpr s32 pitch_low = -0x2000, pitch_high = 0x1800;
constexpr s32 yaw_limit = 0x3800;
// A look mode that gives the head no target: head_look eases the angles back to zero and then sets
// the mode to 0.
constexpr u32 look_back = 6;

const s8 face_set_0[] = { 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 2, 1, 2, 3, 4, 4, 3, 2, 1, 0, 0 };
const s8 face_set_1[] = { 1, 1, 2, 2, 3, 3, 3, 3, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 1,
                          1, 2, 2, 3, 3, 4, 4, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 0, 0 };
const s8 face_set_2[] = { 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 1, 1, 1, 1,
                          2, 2, 2, 2, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4 };
const s8 face_set_3[] = { 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9 };
const s8 face_set_4[] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
const s8 face_set_5[] = { 1, 1, 2, 2, 3, 3, 3, 3, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 0, 0, 0, 0, 1, 1, 2, 2,
                          3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 0, 0 };
struct face_list {
    const s8* entries;
    u32 length;
};
// sizeof equals the entry count because an entry is one byte; a wider entry type would need a
// division here.
const face_list face_sets[route_face_set_count] = {
    { face_set_0, sizeof face_set_0 }, { face_set_1, sizeof face_set_1 }, { face_set_2, sizeof face_set_2 },
    { face_set_3, sizeof face_set_3 }, { face_set_4, sizeof face_set_4 }, { face_set_5, sizeof face_set_5 },
};
constexpr u32 face_set_after_2 = 3;
// Matches the 13 entries of set 3, so the follow-on plays through once and ends on its last entry,
// 9.
constexpr s32 face_frames_after_2 = 13;

s32 clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

void draw_head_model(u32 model_id) {
    if (g_point_lights_on) model_draw_alt_lights(model_id);
    else model_draw(model_id);
}

// The point the head looks at (world, or the carrier's frame for mode 5 when carried); false
// for no look this frame.
bool look_target(actor* a, route_control& c, f32 out[3]) {
    switch (c.look_mode) {
    case 1:
        out[0] = g_view_pos[0];
        out[1] = g_view_pos[1] + 15.0f;
        out[2] = g_view_pos[2];
        return true;
    case 2: {
        const actor* focus = c.companions > 0 ? actor_ref_get(c.companion_list[0]) : nullptr;
        // With no living companion to look at, the mode changes for good, so the head eases back
        // instead of snapping to rest.
        if (!focus || (focus->flags & actor_killed)) {
            c.look_mode = look_back;
            return false;
        }
        std::memcpy(out, focus->hit_pos, 3 * sizeof(f32));
        return true;
    }
    case 3: std::memcpy(out, g_focus_point, 3 * sizeof(f32)); return true;
    case 4:
    case 5:
        if (!c.look_ref) return false;
        std::memcpy(out, c.look_ref, 3 * sizeof(f32));
        if (c.look_mode == 5 && matrix_push(nullptr)) {
            // A point in the character's own frame (the carrier's when carried).
            matrix_identity();
            // The step applied last acts first on the point: the character's yaw, then its
            // position, then the carrier's turn and position. While carried, the character's own
            // position is therefore relative to the carrier.
            if (const actor* carrier = actor_ref_get(c.carrier)) {
                matrix_translate(carrier->pos[0], carrier->pos[1], carrier->pos[2]);
                matrix_rotate_x(s32(carrier->angle_x));
                matrix_rotate_z(s32(carrier->angle_z));
                matrix_rotate_y(s32(carrier->angle_y));
            }
            matrix_translate(a->pos[0], a->pos[1], a->pos[2]);
            matrix_rotate_y(s32(a->angle_y));
            const f32 local[3] = { out[0], out[1], out[2] };
            matrix_transform_point(local, out);
            matrix_pop(1);
        }
        return true;
    default: return false;
    }
}

// Turns the current matrix, so the caller must have pushed one for the head. With no target the
// wanted angles stay zero and the head eases to rest.
void head_look(actor* a, route_control& c, const actor_part& head) {
    s32 want[3] = { 0, 0, 0 };
    f32 target[3];
    if (c.look_mode != look_back && look_target(a, c, target)) {
        f32 eye[3];
        zombie_view_to_world(head.part_view_pos, eye);
        s32 pitch = 0, yaw = 0;
        math_vector_to_angles_yx(target[0] - eye[0], target[1] - eye[1], target[2] - eye[2], &pitch, &yaw);
        want[0] = clamp(s16(pitch), pitch_low, pitch_high);
        // The yaw is taken relative to the body and wrapped to 16 bits before the clamp. A
        // direction of 0x1000 with the body at 0xF000 gives 0x2000, not a large negative angle
        // that would clamp to the wrong side.
        want[1] = clamp(s16(u32(yaw) - a->angle_y), -yaw_limit, yaw_limit);
    }
    for (u32 i = 0; i < 3; ++i) c.head_angles[i] = route_angle_step(c.head_angles[i], want[i]);
    // Waits until all three angles are zero, because mode 0 skips this routine and any turn still
    // left would vanish in one frame.
    if (c.look_mode == look_back && c.head_angles[0] == 0 && c.head_angles[1] == 0 && c.head_angles[2] == 0)
        c.look_mode = 0;
    matrix_rotate_y(c.head_angles[1]);
    matrix_rotate_x(c.head_angles[0]);
    matrix_rotate_z(c.head_angles[2]);
}

// The face's model offset this frame; moves the face on by one entry. Run out, set 2 goes on
// with set 3 and the others hold their list's last entry.
s32 face_step(route_control& c) {
    if (c.face_set < 0 || u32(c.face_set) >= route_face_set_count) return 0;
    // face_frames counts down what is left to play while face_frame counts up as the index. At
    // zero the index stays put, so the held entry is returned on each later draw.
    if (c.face_frames <= 0) {
        if (c.face_set == 2) {
            c.face_set = s32(face_set_after_2);
            c.face_frames = face_frames_after_2;
            c.face_frame = 0;
        } else {
            c.face_frame = s32(face_sets[c.face_set].length) - 1;
        }
    }
    const s32 offset = route_face_offset(u32(c.face_set), c.face_frame);
    if (c.face_frames > 0) {
        --c.face_frames;
        ++c.face_frame;
    }
    return offset;
}

} // namespace

// The difference is wrapped to 16 bits, which picks the shorter side: from 0x7F00 to -0x7F00 it is
// 0x200, so the step is 0x40 upward through the wrap. A difference of -7 divides to 0 and becomes
// -1.
s32 route_angle_step(s32 angle, s32 target) {
    const s32 d = s16(u32(target) - u32(angle));
    s32 step = d / 8;
    if (step == 0 && d != 0) step = d > 0 ? 1 : -1;
    return s16(u32(angle) + u32(step));
}

u32 route_face_length(u32 set) { return set < route_face_set_count ? face_sets[set].length : 0; }

s32 route_face_offset(u32 set, s32 frame) {
    if (set >= route_face_set_count || frame < 0) return 0;
    // A frame past the end wraps round, so a face given more frames than its list has entries
    // repeats: frame 20 of set 4 is entry 0 again.
    return face_sets[set].entries[u32(frame) % face_sets[set].length];
}

void route_char_draw_part(const bone_tree_node* node) {
    actor* a = g_current_actor;
    if (!a || !node || !g_model_bones || node->bone_id < 0 || u32(node->bone_id) >= actor_bone_count) return;
    const actor_part& part = g_model_bones[node->bone_id];
    route_control* c = route_block_of(a);
    if (node->bone_id != part_head || !c) {
        model_draw(part.part_model);
        return;
    }
    // The head's turn and scale go on a pushed copy, so they are gone again after the pop.
    if (!matrix_push(nullptr)) return;
    // Flag 0x40000 draws the head unturned but leaves the stored angles and the look mode as they
    // were.
    if (c->look_mode != 0 && !(a->flags & 0x40000)) head_look(a, *c, part);
    if (g_stage_mode_flags & item_flag_big_heads) matrix_scale(2.0f, 2.0f, 2.0f);
    // The face advances here, once for each draw of the head, not in the update.
    const s32 offset = face_step(*c);
    draw_head_model(u32(s32(part.part_model) + offset));
    matrix_pop(1);
}

void route_char_draw_hook() {
    actor* a = g_current_actor;
    route_control* c = route_block_of(a);
    if (!c) return;
    // height_step carries its own sign. From 1.0 to 2.0 a step of 0.25 takes four calls; a zero
    // step or one pointing away from the target jumps to it at once. Landing exactly on the target
    // is what ends the movement.
    if (a->height < c->height_target) {
        a->height += c->height_step;
        if (a->height > c->height_target || c->height_step <= 0.0f) a->height = c->height_target;
    } else if (a->height > c->height_target) {
        a->height += c->height_step;
        if (a->height < c->height_target || c->height_step >= 0.0f) a->height = c->height_target;
    }
    // Runs after the height step because the height is also the sphere's radius. g_collision_hit
    // is read only once the test has reported a hit.
    if ((c->segment_flags & route_push_out) && collide_sphere_vs_meshes(a->hit_pos, a->height))
        for (u32 i = 0; i < 3; ++i) a->pos[i] += g_collision_hit.side * g_collision_hit.normal[i];
}

// Draws the items and closes gaps in the list in the same pass. kept never runs ahead of i, so an
// entry is not overwritten before it has been read.
void route_char_draw_items(actor* a, route_control& c) {
    const f32 model_scale = a->model.scale > 0.0f ? a->model.scale : 1.0f;
    const u32 row = c.hit_kind >= 0 && u32(c.hit_kind) < route_hit_kind_count ? u32(c.hit_kind) : 0;
    const s32 n = c.item_count < s32(route_item_cap) ? c.item_count : s32(route_item_cap);
    s32 kept = 0;
    for (s32 i = 0; i < n; ++i) {
        const route_item_entry entry = c.item_list[i];
        const route_item* item = entry.item;
        if (!item) continue;
        // A bone out of range or a failed push skips the drawing alone; the item's hook still runs
        // and the item can stay in the list.
        if (item->bone >= 0 && u32(item->bone) < actor_bone_count && matrix_push(a->parts[item->bone].bone_matrix)) {
            const f32* o = item->offset[row];
            matrix_rotate_x(s32(item->angle[0]));
            matrix_rotate_z(s32(item->angle[1]));
            matrix_rotate_y(s32(item->angle[2]));
            matrix_translate(o[0] * model_scale, o[1] * model_scale, o[2] * model_scale);
            const f32 k = o[3] * model_scale;
            const s32 extra = route_item_extra_model(item->kind);
            // Kinds 7..10 and 14..18 scale their extra model about a point above the item.
            const f32 pivot = item->kind >= 7 && item->kind <= 10 ? 6.5f : item->kind >= 14 ? 2.0f : 0.0f;
            // A second push keeps this scale off the extra model, which applies k itself and would
            // otherwise be scaled twice.
            if (item->model > 0 && matrix_push(nullptr)) {
                matrix_scale(k, k, k);
                model_draw(u32(item->model));
                matrix_pop(1);
            }
            if (extra) {
                // The pivot height stays fixed under the scale: with pivot 6.5 and k 2, a vertex
                // at 6.5 stays there and one at 0 moves to -6.5.
                matrix_translate(0.0f, pivot, 0.0f);
                matrix_scale(k, k, k);
                matrix_translate(0.0f, -pivot, 0.0f);
                model_draw(u32(extra));
            }
            matrix_pop(1);
        }
        // A hook that hands the item out marks the segment flags: the item is dropped.
        c.segment_flags &= ~route_item_given;
        route_item_hook_run(a, entry);
        if (c.segment_flags & route_item_given) {
            c.segment_flags &= ~route_item_given;
            continue;
        }
        c.item_list[kept++] = entry;
    }
    // Blanks the slots left over at the end: of three items with the second handed out, the third
    // moves to slot 1 and slot 2 is emptied.
    for (s32 i = kept; i < n; ++i) c.item_list[i] = {};
    c.item_count = s16(kept);
}
