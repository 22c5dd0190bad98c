// The pack's spawn (type 0x40 makes its members and ends), its size by stage and area, and a
// member's first update, which places it at the start of its path.
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "collision_manager.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "flip_target.h"
#include "float_to_int.h"
#include "pack.h"
#include "pack_water.h"
#include "player_records.h"
#include "spline_weights.h"
#include "stage_services.h"
#include "target_slots_free.h"
#include "task_tree.h"
#include "typing_records.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"

// Turns one spawn task into a pack of member tasks and puts each member at the start of its path.
// pack_init settles the number, resets the shared pack state, then creates the members with their
// index in class_byte and the pack size in timer, and ends. On a member's first update
// pack_member_start reads those two values, takes the zeroed work block, picks layout, scale, cell
// and path speed, and hands the task to pack_member_update. The size has to be read there before
// timer is cleared for its later use as a frame counter.
actor_ref g_pack_members[pack_member_max] = {};
s32 g_pack_live_count = 0;
u32 g_pack_attacker = 0;
u32 g_pack_attack_frame = 0;
u8 g_pack_started = 0;

const actor* pack_member(u32 index) { return index < pack_member_max ? actor_ref_get(g_pack_members[index]) : nullptr; }

namespace {

constexpr u32 member_word_class = 0x30000018;
constexpr f32 two_pi = 6.28318530718f;

// A heading from a position placed by data: a NaN one turns to 0, not to an undefined conversion.
s32 heading16(f32 dx, f32 dz) { return s32(s16(float_to_int(wqArcTan2(dx, dz) * 65536.0f / two_pi))); }

// The member's point on its path at segment `step` and parameter t (x and z).
void path_point(const pack_member_work& w, s32 step, f32 t, f32 out[2]) {
    f32 k[3];
    spline_quadratic_weights(t, k);
    // The weights blend points step to step + 2, so with eight points step may be at most 5. The
    // table holds whole-unit offsets from the spawn point.
    const auto& pts = pack_paths[w.layout][w.member_index];
    out[0] = w.origin_x;
    out[1] = w.origin_z;
    for (s32 i = 0; i < 3; ++i) {
        out[0] += k[i] * f32(pts[step + i][0]);
        out[1] += k[i] * f32(pts[step + i][1]);
    }
}

bool scene_gives_words() { return g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline; }

} // namespace

pack_member_work* pack_work_of(actor* a) { return a ? static_cast<pack_member_work*>(a->class_block) : nullptr; }

s32 pack_size(u32 stage, u32 area, s32 player_count) {
    // Later lines override earlier ones, so their order matters. Stage 0, area 14 with two players
    // goes 4, 5, 7; area 25 gives 4 whatever the player count.
    s32 n = stage == 0 ? 4 : 5;
    if (area == 14 || area == 18 || area == 1) n = 5;
    if (player_count == 2) n += 2;
    if (area == 25) n = 4;
    if (stage == 7 && area == 3) n = 8;
    return n;
}

void pack_layout_for(u32 stage, u32 area, s32* layout, s32* dead_look) {
    // A stage and area that match no branch keep layout 0 and dead look 0.
    s32 l = 0, d = 0;
    if (stage == 0 && area == 3) {
        l = 0;
    } else if (stage == 0 && area == 8) {
        l = 1, d = 1;
    } else if ((stage == 1 || stage == 6 || stage == 7 || stage == 9) && (area == 1 || area == 3 || area == 14)) {
        l = 3;
    } else if (area == 18) {
        l = 4;
    } else if (area == 25) {
        l = 2, d = 1;
    }
    *layout = l;
    *dead_look = d;
}

void pack_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    if (a->variant < 0 || a->variant > 2) {
        wqTrace("pack: variant %d is not 0, 1 or 2; nothing made\n", int(a->variant));
        task_end_current();
        return;
    }
    // Variant 2 makes a flip target at the spawn's x instead of a pack, and leaves the shared pack
    // state as it was.
    if (a->variant == 2) {
        flip_target_create(a->pos[0]);
        task_end_current();
        return;
    }
    s32 n = a->variant == 0 ? 1 : pack_size(g_stage, g_area, g_player_count);
    // A pack of 7 with 5 free slots becomes 5. With no free slot the loop below makes nobody.
    const s32 free_slots = s32(target_slots_free_count());
    if (n > free_slots) n = free_slots;
    if (n > s32(pack_member_max)) n = s32(pack_member_max);
    g_pack_live_count = 0;
    for (actor_ref& r : g_pack_members) r = {};
    for (s32 i = 0; i < n; ++i) {
        actor* m = reinterpret_cast<actor*>(task_create(pack_member_start, sizeof(actor)));
        if (!m) break;   // the task heap traced it: a smaller pack
        task_clear_work(&m->task);
        m->target_index = -1;
        m->focus_index = 255;
        m->victim = -1;
        // Each member its own entry: the typing layer finds its word there.
        g_current_actor = m;
        target_slot_add(m);
        if (scene_gives_words()) {
            if (task_header* child = task_create_child(target_task_run, sizeof(word_target), &m->task)) {
                task_clear_work(child);
                m->task.owner = actor_tag_word_target;
                m->word_class = member_word_class;
            }
        }
        ++g_pack_live_count;
        std::memcpy(m->pos, a->pos, sizeof m->pos);
        m->angle_y = a->angle_y;
        m->class_byte = u8(i);
        m->variant = a->variant;
        // This is the planned size. If a later task_create fails, members still carry the larger
        // number, and pack_pass_attack steps over the empty entries.
        m->timer = n;
        g_pack_members[i] = actor_ref_to(m);
        g_current_enemy = m;
    }
    // The loop made each new member the current actor, so the spawn is put back before it ends
    // itself.
    g_current_actor = a;
    g_pack_attack_frame = g_frame_count;
    g_pack_attacker = 0;
    task_end_current();
}

void pack_roam_target(actor* m) {
    pack_member_work* w = pack_work_of(m);
    if (!w) return;
    const s8* o = pack_area_origin[w->layout];
    const s8* c = pack_area_cell[w->layout];
    // Cell 4 cancels the -4 term, so the grid lies around the layout's origin. With a cell size of
    // 10, cell 4 gives a target 0 to 10 units past that origin. The size plus one is the divisor,
    // so a size of -1 is not allowed.
    w->target_x = f32(o[0]) + w->origin_x - 4.0f * f32(c[0]) + f32(w->cell_x) * f32(c[0]) + f32(wqRand(0, 32767) % (c[0] + 1));
    w->target_z = f32(o[1]) + w->origin_z - 4.0f * f32(c[1]) + f32(w->cell_z) * f32(c[1]) + f32(wqRand(0, 32767) % (c[1] + 1));
}

void pack_member_start(task_header* task) {
    actor* m = actor_of(task);
    g_current_actor = m;
    const u32 index = m->class_byte;
    pack_member_work* w = index < pack_member_max ? static_cast<pack_member_work*>(task_alloc_block(sizeof(pack_member_work))) : nullptr;
    if (!w) {
        wqTrace("pack: member %u has no work block; it is ended\n", unsigned(index));
        target_slot_remove(m);
        actor_kill(m);
        return;
    }
    // Zero is the wanted start for the fields not set below, such as yield_step and out_of_count,
    // and it gives variant 0 layout 0.
    std::memset(w, 0, sizeof *w);
    m->class_block = w;
    const s32 i = s32(index);
    w->member_index = s8(i);
    w->member_count = m->timer;
    m->flags = actor_alive;
    w->animator.tree_index = pack_bone_tree;
    // Used as the body's size: it becomes scale_word and sets the radius, 0.75 * 4 = 3.0, or 2.2
    // in layout 2.
    m->armour = 0.75f;
    m->hp = 1;
    w->prev_pos[0] = w->origin_x = m->pos[0];
    w->prev_pos[2] = w->origin_z = m->pos[2];
    if (m->variant == 1) {
        pack_layout_for(g_stage, g_area, &w->layout, &w->dead_look);
        if (w->layout == 2) {
            m->armour = 0.55f;
            if (i == 0) pack_water_create(*m);
        }
    }
    f32 start[2];
    f32 next[2];
    // Two samples close together at the start of the path give the direction in which the member
    // first faces.
    path_point(*w, 0, 0.0f, start);
    path_point(*w, 0, 0.01f, next);
    m->pos[0] = start[0];
    m->pos[2] = start[1];
    m->angle_y = u32(heading16(next[0] - start[0], next[1] - start[1]));
    m->state = 0;
    // Staggers the entries by 20 updates. Member 0 leaves its wait on its first update there,
    // member 3 on its 61st.
    w->start_delay = i * 20;
    m->timer = 0;
    m->flags |= actor_no_collision;
    m->pos[1] += 1.0f;
    // Members 3 and up of layout 2 start on the ledge; enter_path lets them drop once they pass x
    // = -504.
    if (w->layout == 2 && i >= 3) {
        m->pos[1] = 41.4f;
        m->flags |= pack_flag_attacked;
    }
    m->angle_x = m->angle_z = 0;
    switch (w->layout) {
    case 0: w->cell_x = 4, w->cell_z = u8(i % 8); break;
    case 3: w->cell_x = 6, w->cell_z = u8(i % 8); break;
    case 4: w->cell_x = 0, w->cell_z = u8(i % 8); break;
    default: w->cell_x = u8((2 * i) % 8), w->cell_z = 4; break;
    }
    pack_roam_target(m);
    w->leap_start[1] = m->pos[1];
    w->path_step = 0;
    w->speed = 1.0f;
    w->path_t = 0.0f;
    w->path_dt = pack_path_speed[w->layout];
    if (w->layout == 2 && i == 1) w->path_dt = 0.05f;
    else if (w->layout == 2 && i >= 2) w->path_dt = 0.025f;
    else if (w->layout == 3 && (i & 1)) w->path_dt = 0.06f;
    m->focus_index = 255;
    model_node_set_motion(w->animator, pack_motion_run);
    // The body scale is the animator's uniform scale: left at 0, the body is posed to a point.
    m->scale_word = m->armour;
    model_node_init(w->animator, m->pos, w->nodes);
    // A random start frame keeps the members from running in step.
    w->animator.counter = wqRand(0, 32767) % 51;
    m->radius = m->armour * 4.0f;
    if (w->layout != 2) {
        actor_focus_slot_take(m);
        ++g_enemy_count;
        ++g_enemy_count_b;
    } else {
        // With both bits set, uncount takes nothing off for a member that was not yet added.
        w->out_of_count = 0x3;   // counted when it leaves its wait
    }
    std::memcpy(m->ground_pos, m->pos, sizeof m->ground_pos);
    matrix_transform_point(m->pos, m->view_pos);
    collide_register_body(m);
    m->task.update = pack_member_update;
}
