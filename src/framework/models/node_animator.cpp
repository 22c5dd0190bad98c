/*
 * Animates a creature built of separately modelled nodes and draws it so that the joints meet. On
 * each draw, model_node_advance turns the counter into a motion frame, the root is posed and the
 * actor moved with it, and a walk down the bone tree gives every reached node its angles and
 * matrix. A second pass then rewrites joint vertices inside the loaded models and draws the nodes,
 * which needs the matrices of the whole tree to be finished first. The node records carry the pose
 * from one draw to the next, and half steps and blends start from it. Nothing here steps the
 * counter; the caller does.
 */
#include "node_animator.h"

#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "actor_registry.h"
#include "actor_services.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_data.h"
#include "motion_tracks.h"
#include "wq_kernel.h"

// The row is 1 when the actor's selection is 1, else 0; the column is the bone id. Column 0 holds
// 0, which the walk takes as nothing to draw.
const u32 model_node_variant_models[2][10] = {
    { 0, 5089, 5091, 5093, 5095, 5097, 5099, 5085, 5103, 5101 },
    { 0, 5090, 5092, 5094, 5096, 5098, 5100, 5086, 5104, 5102 },
};
// Indexed by node id; a null entry leaves that node's vertices unstitched.
const model_node_stitch* g_model_node_stitches[10] = {};
const model_node_carry_entry* g_model_node_carry = nullptr;
const model_node_keep_list* g_model_node_keeps[10] = {};
// Positions are indexed by carry slot and held in the space of the node matrices; valid marks the
// slots that have been filled since the last init.
model_node_kept g_model_node_kept = {};

namespace {

// Both pointers refer to the caller's memory and are rebound by init and by each draw, so the
// records must outlive their use by the draw hook and model_node_play_motion.
model_node_anim* g_anim = nullptr;
model_node_record* g_nodes = nullptr;

// The range is tested before the cast because converting an out-of-range double to an integer is
// undefined in C++. NaN gives 0.
s32 saturate_s32(f64 v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 0x7FFFFFFF;
    if (v <= -2147483648.0) return s32(-0x7FFFFFFF - 1);
    return s32(v);
}

bool node_ok(s32 id) { return id >= 0 && u32(id) < model_node_capacity; }

const bone_tree_node* tree_of(const model_node_anim& a) {
    if (a.tree_index < 0 || u32(a.tree_index) >= bone_tree_kind_count) return nullptr;
    return g_bone_tree_table[a.tree_index];
}

const u8* frame_of(const model_node_anim& a, s32 data_frame) { return motion_get_frame(a.tree_index, a.motion_id, data_frame); }

void rotate_zyx(const s32 v[3]) {
    matrix_rotate_z(v[2]);
    matrix_rotate_y(v[1]);
    matrix_rotate_x(v[0]);
}

void actor_angles(s32 out[3]) {
    out[0] = out[1] = out[2] = 0;
    if (const actor* a = g_current_actor) out[0] = s32(a->angle_x), out[1] = s32(a->angle_y), out[2] = s32(a->angle_z);
}

// Bones 0 to 9 take their model from the variant table whatever the tree says; other bones keep
// the tree's own model id.
u32 node_model(const bone_tree_node& n) {
    if (n.bone_id >= 0 && n.bone_id < 10) {
        const s32 sel = g_current_actor && g_current_actor->selection == 1 ? 1 : 0;
        return model_node_variant_models[sel][n.bone_id];
    }
    return n.model_id;
}

// Fills one node's record and recurses with its matrix still on the stack, so children are placed
// relative to their parent. The depth limit ends the recursion even if the tree loops back on
// itself, and a failed push drops the whole sub-tree.
void initial_node(const model_node_anim& a, const bone_tree_node* n, const u8* frame, u32 depth) {
    if (!n || depth > model_node_capacity || !node_ok(n->bone_id) || !matrix_push(nullptr)) return;
    model_node_record& r = g_nodes[n->bone_id];
    r.model_id = node_model(*n);
    r.class_word = 33;
    matrix_translate(n->offset[0], n->offset[1], n->offset[2]);
    motion_read_bone(a.tree_index, frame, n->bone_id, r.angles);
    rotate_zyx(r.angles);
    matrix_get(r.matrix);
    for (s16 i = 0; i < n->child_count; ++i) initial_node(a, n->children[i], frame, depth + 1);
    matrix_pop(1);
}

// A length of 0 or less counts as a finished blend and avoids the division. With length 10 and
// counter 3 the fraction is 0.3.
f32 blend_t(const model_node_anim& a) { return a.blend_length <= 0 ? 1.0f : f32(a.counter) / f32(a.blend_length); }

// Places the actor on the matrix stack and, in root motion mode, turns the change of the motion's
// root since the last draw into actor movement. Needs a.root to be up to date, so pose_root calls
// it after computing the root.
void root_motion(model_node_anim& a) {
    actor* act = g_current_actor;
    s32 ang[3];
    actor_angles(ang);
    f32 pos[3] = {};
    f32 scale = 1.0f;
    if (act) {
        std::memcpy(pos, act->pos, sizeof pos);
        scale = act->scale_word;
        // Frame 0 restarts the reference, so the root's jump from the end of a loop back to its
        // start does not move the actor.
        if (a.motion_frame == 0) std::memcpy(act->root_reference, a.root, sizeof a.root);
        if ((a.draw_mode & node_draw_root_motion) && a.motion_frame != 0 && matrix_push(nullptr)) {
            matrix_identity();
            matrix_translate(pos[0], pos[1], pos[2]);
            rotate_zyx(ang);
            matrix_scale(scale, scale, scale);
            // Only the step since the last draw is transformed, through the actor's own position,
            // rotation and scale, so p is directly the new position. Only x and z are stored; the
            // height is applied to the matrix below.
            const f32 d[3] = { a.root[0] - act->root_reference[0], a.root[1] - act->root_reference[1], a.root[2] - act->root_reference[2] };
            f32 p[3];
            matrix_transform_point(d, p);
            matrix_pop(1);
            if (!(a.draw_mode & node_draw_root_motion_keep_xz)) {
                act->pos[0] = pos[0] = p[0];
                act->pos[2] = pos[2] = p[2];
            }
            // The reference advances even when x and z are kept, otherwise the skipped steps would
            // add up and be applied at once when the mode changes.
            std::memcpy(act->root_reference, a.root, sizeof a.root);
        }
    }
    matrix_translate(pos[0], pos[1], pos[2]);
    if (!act || act->rotation_order == 0) matrix_rotate_y(ang[1]), matrix_rotate_x(ang[0]), matrix_rotate_z(ang[2]);
    else rotate_zyx(ang);
    matrix_scale(scale, scale, scale);
    // Shrinks the height as the timer runs: full at 0, about half at 30 (31/61) and flat at 61.
    if (act && act->squash) matrix_scale(1.0f, f32(61 - act->timer) / 61.0f, 1.0f);
    // In root motion mode x and z already act through the actor's position, so adding them here
    // would count them twice.
    if (a.draw_mode & node_draw_root_motion) matrix_translate(0, a.root[1], 0);
    else matrix_translate(a.root[0], a.root[1], a.root[2]);
}

// Leaves the root's matrix on top of the stack, where the walk over the children starts.
void pose_root(model_node_anim& a) {
    const s32 d = a.motion_frame / 2;
    const bool odd = (a.motion_frame & 1) != 0;
    const u8* frame = frame_of(a, d);
    const u8* next = odd ? frame_of(a, d + 1) : nullptr;
    model_node_record& r0 = g_nodes[0];
    s32 angles[3];
    // The copies start from the held pose, so a missing frame leaves both angles and root position
    // as they were.
    std::memcpy(angles, r0.angles, sizeof angles);
    s32 data_angles[3];
    std::memcpy(data_angles, r0.angles, sizeof data_angles);
    motion_read_bone(a.tree_index, frame, 0, data_angles);
    f32 data_root[3];
    std::memcpy(data_root, a.root, sizeof data_root);
    if (frame) motion_read_root(frame, data_root);
    if (!(a.flags & node_blending)) {
        if (odd && next) {
            f32 r2[3];
            motion_read_root(next, r2);
            // An odd motion frame lies midway between two data frames: frame 5 averages the roots
            // of data frames 2 and 3.
            for (int i = 0; i < 3; ++i) data_root[i] = (data_root[i] + r2[i]) * 0.5f;
        }
        std::memcpy(a.root, data_root, sizeof data_root);
        std::memcpy(angles, data_angles, sizeof angles);
    } else {
        const f32 t = blend_t(a);
        for (int i = 0; i < 3; ++i) a.root[i] = a.root_blend_start[i] + t * (data_root[i] - a.root_blend_start[i]);
        model_node_blend_rotation(r0.blend_from, data_angles, t, angles);
    }
    root_motion(a);
    std::memcpy(r0.angles, angles, sizeof angles);
    rotate_zyx(angles);
    matrix_get(r0.matrix);
}

// Applies the node's offset and rotation to the top matrix and stores the resulting angles, which
// the next half step and the next blend start from.
void pose_node(const model_node_anim& a, const bone_tree_node& n, const u8* frame) {
    model_node_record& r = g_nodes[n.bone_id];
    matrix_translate(n.offset[0], n.offset[1], n.offset[2]);
    s32 data[3];
    std::memcpy(data, r.angles, sizeof data);
    motion_read_bone(a.tree_index, frame, n.bone_id, data);
    s32 out[3];
    if (a.flags & node_blending) {
        model_node_blend_rotation(r.blend_from, data, blend_t(a), out);
    } else if (a.motion_frame == 0 || (a.motion_frame & 1)) {
        std::memcpy(out, data, sizeof out);
    } else {
        // A half step starts from the angles shown last, not from the previous data frame. Playing
        // forward, frame 3 shows data frame 1, frame 4 goes halfway from there to data frame 2,
        // and frame 5 reaches data frame 2. This relies on the counter moving one frame per draw.
        for (int i = 0; i < 3; ++i) out[i] = motion_angle_rule(r.angles[i], data[i], 0.5f);
    }
    const actor* act = g_current_actor;
    if (g_scene == 6 && a.tree_index == 29 && act && (act->flags & 0x10000000)) {
        const f64 w = act->opening;
        // The actor's opening value replaces the x angle of bones 8 and 9. At w = 1 bone 8 gets
        // 65535 - 16384 = 49151 and bone 9 gets 16384 + 20480 - 65535 = -28671.
        if (n.bone_id == 8) out[0] = saturate_s32(65535.0 - std::trunc(16384.0 * w));
        if (n.bone_id == 9)
            out[0] = saturate_s32(std::trunc(16384.0 * w) - std::trunc(-20480.0 * w) - 65535.0);
    }
    rotate_zyx(out);
    std::memcpy(r.angles, out, sizeof out);
}

void walk(const model_node_anim& a, const bone_tree_node* n, const u8* frame, u32 depth) {
    if (!n || depth > model_node_capacity || !node_ok(n->bone_id) || !matrix_push(nullptr)) return;
    pose_node(a, *n, frame);
    const u32 walker = a.draw_mode & node_draw_walker_mask;
    // From mode 2 up the walk only records matrices and leaves drawing to stitch; below that,
    // nodes are drawn at once through the actor's hook.
    if (walker >= 2) {
        matrix_get(g_nodes[n->bone_id].matrix);
    } else if (g_nodes[n->bone_id].model_id != 0 && g_current_actor && g_current_actor->draw_hook) {
        g_current_actor->draw_hook(n);
    }
    for (s16 i = 0; i < n->child_count; ++i) walk(a, n->children[i], frame, depth + 1);
    matrix_pop(1);
}

// Calls f(whole vertex number, its bytes) for every whole vertex of a validated node model in
// walk order, while f returns true. Returns the number of whole vertices visited.
template <class F>
u32 each_whole_vertex(u8* model, F f) {
    u32 whole = 0;
    for (model_part_header* part = model_first_part(model); part; part = model_next_part(part)) {
        u64 at = u64(reinterpret_cast<u8*>(part) - model) + sizeof *part;
        // The part size is rounded down to whole 4-byte words, and both loops check this end, so a
        // vertex count larger than the data cannot run past the part.
        const u64 end = at + (part->size & ~3u);
        while (at + sizeof(model_block_header) <= end) {
            model_block_header block;
            std::memcpy(&block, model + at, sizeof block);
            const s64 n = model_block_vertex_count(block.flags, block.count);
            if (n < 0) break;
            at += sizeof block;
            for (s64 i = 0; i < n && at + sizeof(model_vertex) <= end; ++i) {
                u32 first;
                std::memcpy(&first, model + at, sizeof first);
                // In a packed block an entry whose first word has bit 0 clear is a shorter
                // reference. It is stepped over without a number, so whole, reference, whole are
                // visited as 0 and 1. Numbering runs on across blocks and parts.
                if ((block.flags & model_block_packed) && (first & 1) == 0) {
                    at += sizeof(model_vertex_reference);
                    continue;
                }
                if (!f(whole, model + at)) return whole + 1;
                ++whole;
                at += sizeof(model_vertex);
            }
        }
    }
    return whole;
}

// A whole vertex keeps bit 0 of its x word set: it is what tells it from a packed reference.
void write_whole_position(u8* at, const f32 p[3]) {
    f32 q[3] = { p[0], p[1], p[2] };
    u32 bits;
    std::memcpy(&bits, &q[0], 4);
    // Setting the bit shifts x by at most one float step: 1.0 becomes about 1.0000001.
    bits |= 1;
    std::memcpy(&q[0], &bits, 4);
    std::memcpy(at, q, sizeof q);
}

// Stitched positions into the node model's whole vertices, in walk order.
void stitch_vertices(u8* model, const model_node_stitch& s, s32 node) {
    if (!node_ok(s.neighbour) || s.count <= 0 || !s.positions || !s.vertices) return;
    // The inverse of this node's matrix times the neighbour's takes points from the neighbour's
    // space into this node's, so the vertices follow the neighbour however the joint bends.
    if (!matrix_push(g_nodes[node].matrix)) return;
    matrix_invert(nullptr);
    matrix_multiply(g_nodes[s.neighbour].matrix);
    s32 next = 0;
    each_whole_vertex(model, [&](u32 whole, u8* at) {
        // One pass compares against the next list entry only, so s.vertices must be strictly
        // ascending; an entry out of order would block all those after it. Returning false after
        // the last entry also keeps this read inside the list.
        if (whole == s.vertices[next]) {
            f32 p[3];
            matrix_transform_point(s.positions + 3 * next, p);
            write_whole_position(at, p);
            ++next;
        }
        return next < s.count;
    });
    matrix_pop(1);
}

// The previous frame's kept positions into node k's vertices on the carry list.
void carry_vertices(u8* model, s32 k, u32 whole_count) {
    const model_node_carry_entry* carry = g_model_node_carry;
    if (!carry) return;
    // The whole table is checked before anything is written, so one bad entry cancels the carry
    // for this node rather than leaving it half done. Entries with node 0 are empty slots.
    for (u32 i = 0; i < model_node_carry_slots; ++i) {
        const u32 node = carry[i].node;
        const bool in_range = node >= model_node_carry_first && node <= model_node_carry_last;
        if (node == 0 || (in_range && (node != u32(k) || carry[i].vertex < whole_count))) continue;
        wqTrace("node animator: carry entry %u (node %u, vertex %u) refused for node %d of %u vertices\n", i, node,
                u32(carry[i].vertex), k, whole_count);
        return;
    }
    if (!matrix_push(g_nodes[k].matrix)) return;
    matrix_invert(nullptr);
    each_whole_vertex(model, [&](u32 whole, u8* at) {
        for (u32 i = 0; i < model_node_carry_slots; ++i) {
            if (carry[i].node != u32(k) || carry[i].vertex != whole || !g_model_node_kept.valid[i]) continue;
            f32 p[3];
            matrix_transform_point(g_model_node_kept.position[i], p);
            write_whole_position(at, p);
        }
        return true;
    });
    matrix_pop(1);
}

// Node k's vertices on its keep list, kept for the next frame.
void keep_vertices(u8* model, s32 k, u32 whole_count) {
    const model_node_keep_list* keep = g_model_node_keeps[k];
    if (!keep || keep->count == 0) return;
    if (!keep->entries) {
        wqTrace("node animator: keep list of node %d has %u entries and no data\n", k, keep->count);
        return;
    }
    // As with the carry table, a single bad entry refuses the whole list, which keeps both the
    // vertex and the slot index in range below.
    for (u32 i = 0; i < keep->count; ++i) {
        const model_node_keep_entry& e = keep->entries[i];
        if (e.vertex < whole_count && e.slot < model_node_carry_slots) continue;
        wqTrace("node animator: keep entry %u of node %d (vertex %u, slot %u) refused: %u vertices, %u slots\n", i, k,
                u32(e.vertex), u32(e.slot), whole_count, model_node_carry_slots);
        return;
    }
    if (!matrix_push(g_nodes[k].matrix)) return;
    each_whole_vertex(model, [&](u32 whole, u8* at) {
        // The full list is scanned for each vertex, so entries may come in any order and one
        // vertex may fill several slots.
        for (u32 i = 0; i < keep->count; ++i) {
            const model_node_keep_entry& e = keep->entries[i];
            if (e.vertex != whole) continue;
            f32 p[3];
            std::memcpy(p, at, sizeof p);
            matrix_transform_point(p, g_model_node_kept.position[e.slot]);
            g_model_node_kept.valid[e.slot] = 1;
        }
        return true;
    });
    matrix_pop(1);
}

// Adjusts and draws one node; node 0 is skipped. The model data itself is modified, so its
// vertices and colours stay changed after the draw.
void stitch(const model_node_anim&, s32 k) {
    if (k <= 0 || k > 9) return;
    model_node_record& r = g_nodes[k];
    actor* act = g_current_actor;
    f32 y = 0;
    if (matrix_push(r.matrix)) {
        // Multiplying by the displayed camera's world matrix takes the node out of view space;
        // element 13 is then its world y, used by the height tests below.
        matrix_multiply_right(camera_displayed_world());
        y = matrix_top()[13];
        matrix_pop(1);
    }
    if (act && !(act->flags & 0x1)) {
        if (u8* model = model_get_handle(r.model_id)) {
            if (k <= 7 && g_model_node_stitches[k]) stitch_vertices(model, *g_model_node_stitches[k], k);
            if (act->phase == 0 && u32(k) >= model_node_carry_first && u32(k) <= model_node_carry_last) {
                const u32 whole_count = each_whole_vertex(model, [](u32, u8*) { return true; });
                // Carry runs before keep, so that a slot is read before this node can overwrite
                // it, and keep then stores the vertices as carried.
                carry_vertices(model, k, whole_count);
                keep_vertices(model, k, whole_count);
            }
            const f32 c = (g_area == 21 || y <= -515.0f) ? 1.0f : 0.6f;
            for (model_part_header* p = model_first_part(model); p; p = model_next_part(p)) p->colour[1] = p->colour[2] = p->colour[3] = c;
        }
    }
    bool draw = true;
    if (g_area == 25 && !(act && (act->behaviour_flags & 0x8000000))) {
        // In area 25 a node is drawn only at or below a limit that depends on its id. At y = -543,
        // node 3 is drawn (limit -542.5) but node 5 is not (limit -544).
        const f32 limit = k >= 7 ? -540.8f : k <= 2 ? -542.0f : k <= 4 ? -542.5f : -544.0f;
        draw = y <= limit;
    }
    if (draw && matrix_push(r.matrix)) {
        // Opacity falls from 1 at timer 0 to 0 at timer 80; timer 20 gives 0.75. Fading takes
        // precedence over the replacement model of node 7 in state 6.
        if (act && act->fade) model_draw_alpha(r.model_id, f32(80 - act->timer) / 80.0f);
        else if (act && act->state == 6 && k == 7) model_draw(act->selection == 1 ? 5087 : 5088);
        else model_draw(r.model_id);
        matrix_pop(1);
    }
    // Ends the carry and keep steps until phase is 0 again. Nodes 8 and 9 come later in the same
    // pass, so they already see the new value.
    if (k == 7 && act) act->phase = 1;
}

void update(model_node_anim& a, model_node_record* nodes) {
    g_anim = &a;
    g_nodes = nodes;
    model_node_advance(a);
    pose_root(a);
    if (matrix_push(nullptr)) {
        const u8* frame = frame_of(a, a.motion_frame / 2);
        if (const bone_tree_node* root = tree_of(a))
            for (s16 i = 0; i < root->child_count; ++i) walk(a, root->children[i], frame, 1);
        matrix_pop(1);
    }
    // In state 6 nodes 8 and 9 are not drawn, and node 7 uses its replacement model.
    const s32 last = g_current_actor && g_current_actor->state == 6 ? 7 : 9;
    for (s32 k = 0; k <= last; ++k) stitch(a, k);
    matrix_set(camera_displayed_view());
}

} // namespace

void model_node_blend_rotation(const s32 from[3], const s32 to[3], f32 t, s32 out[3]) { motion_blend_angles(from, to, t, out); }

// Switches without starting a blend. The flags and blend length are untouched, so a blend already
// running starts over at fraction 0, now toward the new motion.
void model_node_set_motion(model_node_anim& a, s32 motion_id) {
    a.motion_id = motion_id;
    a.motion_frame = 0;
    a.counter = 0;
    a.ended = 0;
}

// The tree index and motion id must be set beforehand, since the first frame is read from them.
// With null records it does nothing, not even installing the draw hook.
void model_node_init(model_node_anim& a, const f32* position, model_node_record* nodes) {
    if (!nodes) return;
    // Protects the caller's matrix, because the initial pose is built up from identity.
    const bool pushed = matrix_push(nullptr);
    g_anim = &a;
    g_nodes = nodes;
    a.counter = a.motion_frame = 0;
    a.flags = 0;
    a.blend_length = 0;
    a.draw_mode = 3;
    std::memset(g_model_node_kept.valid, 0, sizeof g_model_node_kept.valid);   // a new creature carries nothing stale
    // The initial pose.
    matrix_identity();
    if (position) matrix_translate(position[0], position[1], position[2]);
    s32 ang[3];
    actor_angles(ang);
    matrix_rotate_y(ang[1]), matrix_rotate_x(ang[0]), matrix_rotate_z(ang[2]);
    const u8* frame = frame_of(a, 0);
    std::memset(a.root, 0, sizeof a.root);
    if (frame) motion_read_root(frame, a.root);
    matrix_translate(a.root[0], a.root[1], a.root[2]);
    // Cleared first, because reading a bone without a frame leaves the angles as they are.
    std::memset(nodes[0].angles, 0, sizeof nodes[0].angles);
    motion_read_bone(a.tree_index, frame, 0, nodes[0].angles);
    rotate_zyx(nodes[0].angles);
    if (const bone_tree_node* root = tree_of(a)) {
        nodes[0].model_id = node_model(*root);
        nodes[0].class_word = 33;
        matrix_get(nodes[0].matrix);
        for (s16 i = 0; i < root->child_count; ++i) initial_node(a, root->children[i], frame, 1);
    }
    if (actor* act = g_current_actor) {
        act->draw_hook = model_node_draw_hook;
        // An actor that already holds an entry keeps it; with the table full it holds none (-1),
        // never a stale index that would later clear another actor's entry.
        target_slot_add(act);
    }
    if (pushed) matrix_pop(1);
}

void model_node_play_motion(model_node_anim& a, s32 motion_id, s32 start_frame, s32 blend_frames) {
    // The records are copied only if they belong to this animation; otherwise another creature's
    // pose would become the start of the blend.
    if (g_nodes && g_anim == &a)
        for (u32 i = 0; i < model_node_capacity; ++i) std::memcpy(g_nodes[i].blend_from, g_nodes[i].angles, sizeof g_nodes[i].angles);
    std::memcpy(a.root_blend_start, a.root, sizeof a.root);
    a.flags |= node_blending;
    a.motion_id = motion_id;
    const s32 n = motion_frame_count(motion_id);
    a.motion_frame = start_frame < 0 ? 0 : (start_frame > n ? n : start_frame);
    // Starting at 1 makes the first blended draw already move away from the old pose. With
    // blend_frames 0 the length is 1, so the next advance ends the blend at once.
    a.counter = 1;
    // Widened to 64 bits so that adding 1 to the largest blend_frames cannot overflow. A request
    // of 200 is held at 127, the most an s8 can store.
    const s64 length = s64(blend_frames) + 1;
    a.blend_length = s8(length < 1 ? 1 : (length > 127 ? 127 : length));
    a.ended = 0;
}

void model_node_advance(model_node_anim& a) {
    // The finished flag therefore lasts for a single update.
    a.flags &= u8(~(0x2 | node_blend_finished));
    a.ended = 0;
    if (!(a.flags & node_blending)) {
        const s32 n = motion_frame_count(a.motion_id);
        if (n <= 0) {
            a.motion_frame = 0;
            return;
        }
        s32 f = a.counter % n;
        // The C++ remainder keeps the sign of the counter, so negative results are lifted into
        // range: with n = 20, counter -1 gives frame 19 and counter 20 gives frame 0.
        if (f < 0) f += n;
        a.motion_frame = f;
        return;
    }
    // During a blend the counter measures the blend while motion_frame stays at the start frame.
    // When it ends, the counter takes over that frame and playback continues from there.
    if (a.counter >= a.blend_length) {
        a.counter = a.motion_frame;
        a.flags = u8((a.flags & ~node_blending) | node_blend_finished);
    }
}

// The pose is built on the matrix that is on top at entry. The push preserves it, as update
// finishes by overwriting the top with the displayed view.
void model_node_draw(model_node_anim& a, const void*, model_node_record* nodes) {
    if (!nodes) return;
    const bool pushed = matrix_push(nullptr);
    update(a, nodes);
    if (pushed) matrix_pop(1);
}

// Draws with whatever matrix is on top, so it must be called while the walk has that node's matrix
// there. The model id comes from the records bound last.
void model_node_draw_hook(const bone_tree_node* node) {
    if (!node || !g_nodes || !node_ok(node->bone_id)) return;
    const u32 id = g_nodes[node->bone_id].model_id;
    const actor* act = g_current_actor;
    if (act && act->fade) model_draw_alpha(id, f32(80 - act->timer) / 80.0f);
    else model_draw(id);
}
