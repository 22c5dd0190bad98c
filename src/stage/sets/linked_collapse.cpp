// The collapsing structure (type 0x44 variant 8): on its trigger it plays its collapse on
// tree 16 to frame 35, then falls apart into 72 pieces that keep the animation's last step,
// bounce on a floor below the structure and vanish at frame 80.
#include <cstring>

#include "actor_record.h"
#include "float_to_int.h"
#include "game_state.h"
#include "linked_gates.h"
#include "linked_props.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "prop_record.h"
#include "prop_services.h"
#include "stage_set_common.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "wq_math.h"

namespace {

// The step from key 34 to key 35 becomes the pieces' speed and spin, so the two keys must stay one
// frame apart.
constexpr s32 break_key = 34, last_key = 35;
// Gravity and velocity are applied once per run, so they are per-frame amounts. The bounce is
// negative to turn the speed round: -1.0 at the floor becomes 0.9.
constexpr f32 piece_gravity = 0.02722f, piece_bounce = -0.9f, piece_alpha = 0.95f;
constexpr u32 max_tree_depth = 16;

// The cast needs a task allocated with sizeof(collapse_work), as linked_create_collapse does.
collapse_work& work(task_header* t) { return *reinterpret_cast<collapse_work*>(t); }

bool ready(const prop_record* p) {
    const s32 m = p->anim.motion;
    return m >= 0 && u32(m) < motion_slot_count && g_motion_slots[m].state == 2;
}

// Piece c takes the three values starting at 3 * c in both key arrays. If either array is missing,
// the pieces keep what they had.
void take_key(collapse_work& w, s32 key, bool moving) {
    const f32* pos = model_tree_key_positions(&w.prop.anim, key);
    const s16* rot = model_tree_key_angles(&w.prop.anim, key);
    if (!pos || !rot) return;
    const model_tree_def* def = model_tree_get(w.prop.anim.tree);
    // One channel fewer than nodes, capped to the piece array: 73 nodes give 72 channels, and one
    // node or none gives 0 instead of wrapping the unsigned count.
    u32 channels = def && def->node_count > 1 ? u32(def->node_count - 1) : 0;
    if (channels > collapse_piece_count) channels = collapse_piece_count;
    for (u32 c = 0; c < channels; ++c) {
        collapse_piece& k = w.pieces[c];
        for (u32 i = 0; i < 3; ++i) {
            if (moving) {
                // The differences must be taken before the stored pose is overwritten below. The
                // s16 cast wraps an angle step the short way round: from 32700 to -32700 is
                // -65400, which becomes 136.
                k.velocity[i] = pos[3 * c + i] - k.position[i];
                k.spin[i] = s16(rot[3 * c + i] - k.rotation[i]);
            }
            k.position[i] = pos[3 * c + i];
            k.rotation[i] = rot[3 * c + i];
        }
    }
}

// Node by node, each remembering the model its channel drew; bounded by depth and by the
// tree's node count, so a damaged tree cannot loop.
void draw_nodes(collapse_work& w, const model_tree_node* node, u32 depth, u32& budget) {
    if (!node || depth > max_tree_depth) return;
    for (s32 i = 0; i < node->child_count && budget > 0; ++i) {
        const model_tree_node* c = node->children[i];
        // A failed push skips this child with its whole subtree, which keeps pushes and pops
        // paired.
        if (!c || !matrix_push(nullptr)) continue;
        --budget;
        model_tree_node_transform(&w.prop.anim, c);
        if (c->channel > 0 && c->model != 0) {
            model_draw_alpha(u32(c->model), piece_alpha);
            // Channels count from 1 and pieces from 0, so channel 1 fills pieces[0]. The falling
            // phase draws from this record once the tree is no longer drawn.
            if (u32(c->channel) <= collapse_piece_count) w.pieces[c->channel - 1].model = s16(c->model);
        }
        draw_nodes(w, c, depth + 1, budget);
        matrix_pop(1);
    }
}

void draw_statics(const prop_record* p, bool triggered) {
    if (g_area == 0 || g_area == 3 || g_area == 11) {
        if (!matrix_push(nullptr)) return;
        matrix_translate(-869.2f, 12.0f, -810.0f);
        model_draw(triggered ? 6161u : 6160u);
        matrix_pop(1);
    } else if (g_area == 18 && !triggered) {
        model_draw(6739);
    }
    (void)p;
}

} // namespace

void linked_create_collapse(actor* s) {
    prop_record* p = prop_new_sized(linked_collapse_run, sizeof(collapse_work));
    if (!p) return;
    for (u32 c = 0; c < 3; ++c) p->position[c] = s->pos[c];
    p->target_angle = s32(s->angle_y);
    p->counters[0] = set_piece_data_as<u8>(*s, linked_at_word16, 0);
    p->value = s16(set_piece_data_as<u8>(*s, linked_at_word16 + 1, 0));
    for (u32 c = 0; c < 3; ++c) p->scale[c] = set_piece_data_as<f32>(*s, linked_at_scale + 4 * c, 1.0f);
    p->section = u8(g_script_section);
    p->anim.tree = 16;
    p->anim.motion = 506;
    p->head.mesh_id = -1;
}

void linked_collapse_run(task_header* task) {
    collapse_work& w = work(task);
    prop_record* p = &w.prop;
    if ((g_stage == 1 && g_event_flags[119]) || prop_section_passed(p, p->value)) {
        prop_end_release_word(p);
        return;
    }
    const bool triggered = linked_trigger(p) == 1;
    draw_statics(p, triggered);
    // Sampling comes before the frame moves on. The run that starts at 34 stores the pose; the
    // next, starting at 35, stores the velocities and then steps to 36, where the pieces take
    // over.
    if (p->anim.frame == break_key) take_key(w, break_key, false);
    else if (p->anim.frame == last_key) take_key(w, last_key, true);
    if (triggered) ++p->anim.frame;
    if (ready(p) && triggered && p->anim.frame < 36) {
        if (!matrix_push(nullptr)) return;
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        matrix_rotate_y(p->target_angle);
        matrix_scale(p->scale[0], p->scale[1], p->scale[2]);
        const model_tree_def* def = model_tree_get(p->anim.tree);
        u32 budget = def && def->node_count > 0 ? u32(def->node_count) : 0;
        if (def) draw_nodes(w, def->root, 0, budget);
        matrix_pop(1);
        p->anim.previous_frame = p->anim.frame;
        return;
    }
    if (p->anim.frame >= collapse_end_frame || !matrix_push(nullptr)) return;
    // The floor is measured from the structure's own height. With ground 0, a position of 10 and a
    // scale of 1 it is -5, and area 18 lowers that to -7.
    s32 floor = float_to_int(g_ground_height - p->position[1] + 5.0f * p->scale[1]);
    if (g_area == 18) floor = float_to_int(f32(floor) - 2.0f);
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    matrix_rotate_y(p->target_angle);
    matrix_scale(p->scale[0], p->scale[1], p->scale[2]);
    for (collapse_piece& k : w.pieces) {
        k.velocity[1] -= piece_gravity;
        for (u32 i = 0; i < 3; ++i) {
            k.position[i] += k.velocity[i];
            k.rotation[i] = s16(k.rotation[i] + k.spin[i]);
        }
        // The clamp keeps a piece from sinking through the floor, and each landing changes the
        // spin on every axis by -512 to 512.
        if (k.position[1] < f32(floor)) {
            k.position[1] = f32(floor);
            k.velocity[1] *= piece_bounce;
            for (s16& s : k.spin) s = s16(s + wqRand(0, 32767) % 1025 - 512);
        }
        if (k.model <= 0 || !matrix_push(nullptr)) continue;
        matrix_translate(k.position[0], k.position[1], k.position[2]);
        matrix_rotate_z(k.rotation[2]);
        matrix_rotate_y(k.rotation[1]);
        matrix_rotate_x(k.rotation[0]);
        model_draw_alpha(u32(k.model), piece_alpha);
        matrix_pop(1);
    }
    matrix_pop(1);
}
