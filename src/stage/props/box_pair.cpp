// The box pair (prop kind 37): two crates stacked. Shooting the lower one opens it and drops
// the upper one, which lands on a corner, rocks back upright, stands where the lower one was
// and raises a puff of dust.
#include "box_rewards.h"
#include "crate_content.h"
#include "crate_hulls.h"
#include "float_to_int.h"
#include "item_box_content.h"
#include "item_crates.h"
#include "items.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_tree.h"
#include "model_tree_table.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

box_pair_slot_ref g_box_pair_slots[2] = {};
s32 g_box_pair_left = 0;

namespace {

constexpr s32 prop_kind_box_pair = 37;
constexpr f32 stack_height = 7.197f;       // the upper box's place above the lower one's
constexpr f32 stack_offset = 0.05f;
constexpr f32 box_radius = 6.0f;
constexpr f32 shot_height = 6.0f;
constexpr u32 open_cue = 0x1D16A9;
constexpr f32 fall_gravity = 0.02722f;
constexpr s32 open_step = 2;
constexpr s32 open_last = 69;              // the box ends once its frame passes this
constexpr s32 landing_crossings = 2;       // x and z back through upright

s32 roll() { return wqRand(0, 32767); }
s32& crossings(prop_record* p) { return p->counters[0]; }

// A spin of 128..256 either way.
s32 fall_spin() {
    const s32 size = 128 + roll() % 129;
    return (roll() & 1) ? -size : size;
}

void slot_clear_if(prop_record* p) {
    const s32 i = p->index;
    if (i < 0 || i > 1) return;
    box_pair_slot_ref& s = g_box_pair_slots[i];
    if (s.task == prop_task(p)) s = box_pair_slot_ref{};
}

// However the box's update leaves (its section ends it, it finishes opening, a bad record),
// its slot no longer names it: task_end_current leaves by unwinding, which runs this.
struct slot_guard {
    prop_record* p;
    ~slot_guard() {
        if (!prop_task(p)->alive || !(p->head.flags & prop_flag_alive)) slot_clear_if(p);
    }
};

void start_fall(prop_record* upper) {
    upper->state = box_pair_falling;
    upper->spins[0] = fall_spin();
    upper->spins[2] = fall_spin();
}

// A landed box's angle rocks back: once it has the sign of its spin it has passed upright,
// and both are set to 0. An axis whose spin is 0 has passed already and counts no more.
void rock_back(prop_record* p, u32 axis) {
    s32& a = p->angles[axis];
    s32& v = p->spins[axis];
    if (v == 0) return;
    a = prop_angle_add(a, v);
    if (a != 0 && (a < 0) == (v < 0)) {
        a = 0;
        v = 0;
        ++crossings(p);
    }
}

void shot(prop_record* p) {
    u32& flags = p->head.flags;
    if (!(flags & prop_flag_hit) || p->state == box_pair_open) return;
    prop_count_shot(flags, 1);
    p->state = box_pair_open;
    sound_play_cue(open_cue);
    spark_spawn_at_aim(prop_shot_player(flags), p, 1.5f);
    if (p->index == 0 && g_box_pair_left == 2)
        if (prop_record* upper = box_pair_slot(1)) start_fall(upper);
    --g_box_pair_left;
    prop_item_count_hit_at(p, p->variant, p->base[1]);
}

void fall(prop_record* p) {
    p->velocity[1] -= fall_gravity;
    p->angles[0] = prop_angle_add(p->angles[0], p->spins[0]);
    p->angles[2] = prop_angle_add(p->angles[2], p->spins[2]);
    p->position[1] += p->velocity[1];
    if (!prop_tip_find_contact(p, g_box_pair_hull, box_pair_hull_points, p->base[1], 0.0f, prop_turn_yzx)) return;
    // It lands: the spins turn back, half as hard again, to rock it upright.
    p->spins[0] = float_to_int(f32(p->spins[0]) * -1.5f);
    p->spins[2] = float_to_int(f32(p->spins[2]) * -1.5f);
    p->velocity[1] = 0.0f;
    crossings(p) = 0;
    p->state = box_pair_landed;
}

void land(prop_record* p) {
    rock_back(p, 0);
    rock_back(p, 2);
    if (crossings(p) < landing_crossings) return;
    p->state = box_pair_standing;
    p->angles[0] = p->angles[2] = 0;
    p->position[1] = p->base[1];
    p->count = 1;   // the puff
}

void draw_puff(prop_record* p) {
    if (p->count < 1 || p->count > s32(landing_puff_frames)) return;
    if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        model_draw(landing_puff_first - 1 + u32(p->count));
        matrix_pop(1);
    }
    ++p->count;
}

void draw_box(prop_record* p) {
    if (p->state == box_pair_open) {
        if (!model_tree_ready(&p->anim)) return;
        // The burst runs on its last pose until the box ends: the tree's draw would start a
        // frame past its motion over again.
        const s32 frame = p->anim.frame, last = model_tree_frame_count(&p->anim) - 2;
        if (frame > last) p->anim.frame = last > 0 ? last : 0;
        if (matrix_push(nullptr)) {
            matrix_translate(p->position[0], p->position[1], p->position[2]);
            matrix_rotate_y(p->angles[1]);
            model_tree_draw(&p->anim);
            matrix_pop(1);
        }
        p->anim.frame = frame;
        return;
    }
    const bool pivoting = p->state == box_pair_landed && p->contact_point >= 0 && u32(p->contact_point) < box_pair_hull_points;
    if (pivoting) {
        prop_tip_place_about_pivot(p, g_box_pair_hull[p->contact_point], prop_turn_yzx);
        if (!matrix_push(p->world_matrix)) return;
    } else {
        if (!matrix_push(nullptr)) return;
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        prop_rotate(p->angles, prop_turn_yzx);
    }
    matrix_translate(0.0f, box_pair_model_lift, 0.0f);
    model_draw(u32(u16(p->model)));
    matrix_pop(1);
}

} // namespace

prop_record* box_pair_slot(u32 i) {
    if (i > 1) return nullptr;
    const box_pair_slot_ref& s = g_box_pair_slots[i];
    prop_record* p = s.task ? prop_of(task_checked(s.task, s.serial)) : nullptr;
    return p && (p->head.flags & prop_flag_alive) ? p : nullptr;
}

void prop_create_box_pair(actor* spawner) {
    const s32 parameter = prop_spawn_parameter(spawner);
    if (parameter < 0 || parameter >= item_kind_count) {
        wqTrace("props: box pair with item kind %d is outside the item kinds; nothing made\n", parameter);
        return;
    }
    prop_record* boxes[2] = {};
    g_box_pair_slots[0] = g_box_pair_slots[1] = box_pair_slot_ref{};   // an older pair's boxes are no longer this pair's
    for (s32 i = 0; i < 2; ++i) {
        prop_record* p = prop_new(box_pair_run);
        if (!p) break;   // the task heap traced it; a lone lower box still works
        boxes[i] = p;
        p->value = s16(prop_spawn_value(spawner));
        p->index = s16(i);
        p->state = box_pair_standing;
        p->position[0] = spawner->pos[0] + stack_offset * f32(i);
        p->position[1] = spawner->pos[1] + stack_height * f32(i);
        p->position[2] = spawner->pos[2] + stack_offset * f32(i);
        p->base[1] = spawner->pos[1];
        p->angles[1] = s32(spawner->angle_y);
        p->head.radius = box_radius;
        p->model = s16(item_box_crate_model);
        p->anim.tree = 7;
        p->anim.motion = model_tree_motion_crate_burst;
        g_box_pair_slots[i] = box_pair_slot_ref{ prop_task(p), prop_task(p)->serial };
        p->variant = s8(prop_item_count_setup(parameter, s32(spawner->angle_x)));
    }
    // The word goes to the box that brings the item out, if one of these two does.
    for (s32 i = 0; i < 2; ++i) {
        prop_record* p = boxes[i];
        if (!p) continue;
        const s32 kind = p->variant;
        if (kind > 0 && kind < item_kind_count && g_prop_item_count[kind] - 1 == i)
            prop_give_word(p, prop_kind_box_pair, s16(parameter));
    }
    g_box_pair_left = 2;
}

void box_pair_run(task_header* task) {
    prop_record* p = prop_of(task);
    slot_guard guard{ p };
    const s32 i = p->index;
    if (i < 0 || i > 1 || p->variant < 0 || p->variant >= item_kind_count) {
        prop_end(p);
        return;
    }
    g_box_pair_slots[i] = box_pair_slot_ref{ task, task->serial };
    prop_check_section_limit(p);

    shot(p);
    switch (p->state) {
    case box_pair_falling: fall(p); break;
    case box_pair_landed: land(p); break;
    case box_pair_open:
        p->anim.frame += open_step;
        if (p->anim.frame > open_last) {
            prop_end(p);
            return;
        }
        break;
    default: break;
    }
    prop_clear_player_bits(p);
    p->head.flags &= ~prop_flag_hit;

    draw_puff(p);
    draw_box(p);
    prop_register_at_height(p, shot_height);
    prop_keep_view(p);
}
