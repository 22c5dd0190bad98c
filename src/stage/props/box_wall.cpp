// Box walls (prop kind 0): the boxes of a set, cracking, breaking, and falling and tipping
// over when what carries them goes.
#include "box_wall.h"

#include "box_rewards.h"
#include "box_wall_sets.h"
#include "camera_slots.h"
#include "game_state.h"
#include "item_box_content.h"
#include "items.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "prop_anim_once.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

// Builds a wall of boxes from a table set, one task for each row, and runs each box from standing
// through falling to landed, or to broken. The boxes find each other through a shared table of
// handles by set and row: a box that breaks or ends empties its handle, and the boxes resting on
// it see that in their own update and fall. Each update refreshes the handle, checks for the end,
// takes shots, applies the shake, moves the box and then draws it. A handle keeps the task's
// serial beside its pointer so that the lookup can check that it still means the same task.
struct slot_handle {
    task_header* task;
    u32 serial;
};
slot_handle g_slots[box_wall_set_count][box_wall_rows_max] = {};

constexpr s32 prop_kind_box_wall = 0;
constexpr u32 game_mode_one_shot = 3;       // every box breaks at its first shot
constexpr s32 set_scripted = 4;             // broken by event flag 101, never by shots
constexpr u32 flag_scripted_break = 101;
constexpr u32 flag_props_end = 119;         // on stage 1
constexpr u32 stage_words_everywhere = 7;   // every box carries a word, with an item or not

constexpr f32 half_box = 3.770148f;         // the box is placed by its bottom, falls by its middle
constexpr f32 ground_lift = 0.1f;
constexpr f32 gravity = 0.01361f;
constexpr f32 radius = 5.0f;
constexpr s32 tree_plain = 0, tree_one_shot = 6;
constexpr s32 motion_break = 512;
constexpr s32 spring_hold = 32;             // a lying box stops turning below this spin

constexpr u32 cue_break = 0x1A16A9;
constexpr u32 cue_crack = 0x1D16A9;
constexpr u32 cue_land = 0x1C16A9;
constexpr u32 shadow_model = 4405;

s32 draw() { return wqRand(0, 32767); }

// The yaw a box falls with when it keeps its yaw (flag bit 24), in its first segment angle.
s16& saved_yaw(prop_record* p) { return p->segment_angles[0][1]; }

// The indices are not checked here: the record must already hold a valid set and row, which
// box_wall_run makes sure of with box_wall_row_at.
void slot_write(prop_record* p) {
    g_slots[u32(p->variant)][u32(p->index)] = { prop_task(p), prop_task(p)->serial };
}

// Only the box's own handle is emptied: a second wall of the same set may hold the slot.
void slot_clear(prop_record* p) {
    slot_handle& s = g_slots[u32(p->variant)][u32(p->index)];
    if (s.task == prop_task(p)) s = {};
}

void end_box(prop_record* p) {
    // The handle goes first, while the record is still in use, so the boxes above find no support
    // from here on.
    slot_clear(p);
    prop_end(p);
}

// On stage 1 in area 17, shots do nothing until event flag 40 is set.
bool shots_held_back() { return g_stage == 1 && g_area == 17 && g_event_flags[40] == 0; }

void set_up_fixed_yaw(prop_record* p, s32 set, s32 row) {
    if ((set == 0 && row == 3) || (set == 7 && row == 5)) {
        p->head.flags |= prop_flag_kind_a;
        saved_yaw(p) = s16(u16(set == 0 ? 0 : 0x8000));
        // The spin is fixed as negative, -128 to -256, and start_fall keeps it for a flagged box,
        // so these two always topple the same way.
        p->spins[0] = -128 - draw() % 129;
    } else if (set == set_scripted) {
        p->head.flags |= prop_flag_kind_a;
        static const u16 yaws[] = { 0x3000, 0x5000, 0x4000 };
        // The other rows of this set keep the random yaw saved at creation.
        if (row >= 2 && row <= 4) saved_yaw(p) = s16(yaws[row - 2]);
    }
}

// The level-0 box plays its break in place; a stacked one bursts into debris. Returns whether
// the box is to end (a stacked box in the one-shot mode or broken by the script).
bool break_apart(prop_record* p, const box_wall_row& row, bool end_stacked) {
    p->state = box_wall_broken;
    // Emptying the handle is what makes the boxes above fall: support_lost takes a missing support
    // as lost.
    slot_clear(p);
    if (row.level == 0) {
        // The task changes its update function, so from its next update the box only plays its
        // break and box_wall_run no longer sees it.
        prop_task(p)->update = prop_anim_once_run;
        p->anim.frame = p->anim.previous_frame = 0;
        return false;
    }
    debris_spawn(p);
    // When this is false the stacked box lives on, broken and undrawn, until one of the end checks
    // in box_wall_run.
    return end_stacked;
}

// The boxes of the set that stand on this one shake with it.
void shake_carried(s32 set, s32 row) {
    const box_wall_set& s = box_wall_sets[u32(set)];
    for (u32 j = 0; j < s.count; ++j) {
        const box_wall_row& r = s.rows[j];
        for (s32 k = 0; k < r.supports && k < 2; ++k) {
            if (r.support[k] != row) continue;
            if (prop_record* above = box_wall_slot(set, s32(j))) above->amplitude = 0.5f;
            // One match is enough, even if a row names the same support twice.
            break;
        }
    }
}

// Returns whether the box is to end.
bool take_shot(prop_record* p, const box_wall_row& row) {
    const u32 flags = p->head.flags;
    const u32 player = prop_shot_player(flags);
    bool ends = false;
    // The value is the number of shots the box still takes: 2 when whole, 1 once cracked or in the
    // one-shot mode.
    if (p->value == 1) {
        prop_count_shot(flags, 1);
        sound_play_cue(cue_break);
        flash_spawn_at_aim(player, p);
        ends = break_apart(p, row, g_game_mode == game_mode_one_shot);
    } else {
        if (g_game_mode != game_mode_one_shot) prop_count_shot(flags, 0);
        p->model = s16(box_wall_model_cracked);
        // Only a standing box turns to the camera. A falling one needs its yaw, since it topples
        // about it.
        if (p->state == box_wall_standing) p->angles[1] = camera_displayed_yaw();
        p->value = 1;
        sound_play_cue(cue_crack);
        flash_spawn_at_aim(player, p);
        p->amplitude = 1.0f;
        if (row.level <= 1) shake_carried(p->variant, p->index);
    }
    // Each hit on a box of the item's kind counts down, the crack as well as the break.
    if (p->item > 0) prop_item_count_hit(p, p->item);
    return ends;
}

bool support_lost(const prop_record* p, const box_wall_row& row) {
    for (s32 k = 0; k < row.supports && k < 2; ++k) {
        const prop_record* s = box_wall_slot(p->variant, row.support[k]);
        // One lost support is enough, and a support that is itself falling counts as lost, so a
        // collapse climbs the wall level by level.
        if (!s || s->state != box_wall_standing) return true;
    }
    return false;
}

void start_fall(prop_record* p) {
    p->state = box_wall_falling;
    // From here on the position means the box's middle instead of its bottom, and draw_box and the
    // registered height follow the state to match.
    p->position[1] += half_box;
    p->velocity[1] = 0.0f;
    if (p->head.flags & prop_flag_kind_a) {
        p->angles[1] = s32(saved_yaw(p));
    } else {
        const s32 spin = 128 + draw() % 129;
        p->spins[0] = (draw() & 1) ? -spin : spin;
    }
    s32 heading = p->angles[1];
    // A box spinning backwards lies down at minus a quarter turn and moves off the opposite way,
    // so that it travels towards the side it topples to.
    if (p->spins[0] < 1) {
        p->target_angle = -0x4000;
        heading = prop_angle_add(heading, 0x8000);
    } else {
        p->target_angle = 0x4000;
    }
    // Each speed is 0.10 to 0.20 in steps of 0.01. The two are drawn apart, so the path strays a
    // little from the heading.
    const f32 speed_x = f32(draw() % 11) / 100.0f + 0.1f;
    const f32 speed_z = f32(draw() % 11) / 100.0f + 0.1f;
    const f32 a = angle_to_radians(heading);
    p->velocity[0] = wqSin(a) * speed_x;
    p->velocity[2] = wqCos(a) * speed_z;
}

void fall_step(prop_record* p) {
    p->velocity[1] -= gravity;
    p->position[1] += p->velocity[1];
    p->angles[0] = prop_angle_add(p->angles[0], p->spins[0]);
    p->position[0] += p->velocity[0];
    p->position[2] += p->velocity[2];
    if (prop_ground_contact_fixed(p)) {
        p->state = box_wall_landed;
        sound_play_cue(cue_land);
    }
}

void settle_step(prop_record* p) {
    // A damped spring in whole numbers pulls the box flat. With target 16384, angle 4000 and spin
    // 200 the spin gains 12184 / 16 = 761 and becomes 961, and the angle then moves by 961 / 8 =
    // 120.
    p->spins[0] += (p->target_angle - p->angles[0] - p->spins[0]) / 16;
    if (p->spins[0] > spring_hold || p->spins[0] < -spring_hold) {
        p->angles[0] = prop_angle_add(p->angles[0], p->spins[0] / 8);
        // The turned box may touch the ground at another point, so the contact is worked out
        // again. The result is not needed, as the box has already landed.
        prop_ground_contact_fixed(p);
    }
}

void draw_box(prop_record* p, f32 shake_x, f32 shake_z) {
    matrix_push(nullptr);
    switch (p->state) {
    case box_wall_standing:
        matrix_translate(p->position[0] + shake_x, p->position[1], p->position[2] + shake_z);
        matrix_rotate_y(p->angles[1]);
        break;
    case box_wall_falling:
        matrix_translate(p->position[0] + shake_x, p->position[1], p->position[2] + shake_z);
        prop_rotate(p->angles, prop_turn_yzx);
        // The turn is about the middle, and the model's origin is at its bottom, hence the step
        // down after the rotation.
        matrix_translate(0.0f, -half_box, 0.0f);
        break;
    default: {
        const s32 c = p->contact_point;
        // A contact index outside the hull falls back to point 0 instead of reading past the
        // table.
        const s16* point = (c >= 0 && u32(c) < prop_fixed_hull_points) ? g_prop_fixed_hull[c] : g_prop_fixed_hull[0];
        matrix_translate(p->scale[0] + shake_x, p->scale[1], p->scale[2] + shake_z);
        prop_rotate(p->angles, prop_turn_yzx);
        // Hull points are in thousandths. Together with the next line the half box cancels out,
        // leaving minus the contact point, so the box turns about the spot where it touches the
        // ground.
        matrix_translate(-f32(point[0]) / 1000.0f, -(f32(point[1]) / 1000.0f - half_box), -f32(point[2]) / 1000.0f);
        matrix_translate(0.0f, -half_box, 0.0f);
        break;
    }
    }
    model_draw(u32(u16(p->model)));
    // The matrix is saved before the pop, while it still holds the box's placement.
    matrix_get(p->world_matrix);
    matrix_pop(1);
}

void draw_shadow(const prop_record* p) {
    matrix_push(nullptr);
    // The shadow stays at ground height while the box above it falls.
    matrix_translate(p->position[0], g_ground_height + 0.2f, p->position[2]);
    matrix_scale(10.0f, 1.0f, 10.0f);
    model_draw(shadow_model);
    matrix_pop(1);
}

} // namespace

prop_record* box_wall_slot(s32 set, s32 row) {
    if (set < 0 || u32(set) >= box_wall_set_count || row < 0 || u32(row) >= box_wall_rows_max) return nullptr;
    const slot_handle& s = g_slots[u32(set)][u32(row)];
    return s.task ? prop_of(task_checked(s.task, s.serial)) : nullptr;
}

void box_wall_slots_clear() {
    // This empties handles but ends no box: one that is still running and unbroken writes itself
    // back at its next update.
    for (auto& set : g_slots)
        for (slot_handle& s : set) s = {};
}

void prop_create_box_wall(actor* spawner) {
    const u32 set = prop_spawn_value(spawner);
    if (set >= box_wall_set_count) {
        wqTrace("props: box wall set %u is outside 0..8; nothing made\n", set);
        return;
    }
    const s16 limit = prop_spawn_parameter(spawner);
    const box_wall_set& s = box_wall_sets[set];
    s32 with_item = 0, last_kind = 0;
    for (u32 i = 0; i < s.count && i < box_wall_rows_max; ++i) {
        const box_wall_row& row = s.rows[i];
        // One count serves the whole wall, kept under the kind of the last row with an item.
        if (row.item > 0) ++with_item, last_kind = row.item;
        prop_record* p = prop_new(box_wall_run);
        if (!p) break;   // the task heap traced it
        if (row.item != 0) {
            prop_give_word(p, prop_kind_box_wall, row.item);
        } else if (g_stage == stage_words_everywhere) {
            // A word with no item behind it: the reward kind stays the row's none.
            prop_give_word(p, prop_kind_box_wall, 1);
            p->reward_kind = 0;
        }
        p->variant = s8(set);
        p->item = row.item;
        p->value = 2;
        p->byte_limit = s8(limit);
        p->section = u8(g_script_section);
        p->section_changes = 0;
        p->index = s16(i);
        p->counters[0] = row.spare;
        p->position[0] = f32(row.x10) / 10.0f;
        p->position[2] = f32(row.z10) / 10.0f;
        // Set 7 stands at a fixed height of its own, while the other sets stand on the current
        // ground, sunk by 0.1.
        p->position[1] = set == 7 ? f32(row.level) * box_wall_step - box_wall_set7_drop
                                  : g_ground_height - ground_lift + f32(row.level) * box_wall_step;
        const s32 yaw = draw();
        p->angles[1] = yaw;
        // A second copy is kept because a crack overwrites the angle with the camera's yaw.
        saved_yaw(p) = s16(u16(yaw));
        p->head.radius = radius;
        p->anim.tree = tree_plain;
        p->anim.motion = motion_break;
        p->head.flags = prop_flags_new;
        p->model = s16(box_wall_model_whole);
        if (g_game_mode == game_mode_one_shot) {
            p->anim.tree = tree_one_shot;
            p->value = 1;
        }
        // Handles are written at creation so that an upper box finds its supports even if it
        // updates before them.
        slot_write(p);
        // This has to follow the assignments of the flags and the saved yaw above, which would
        // wipe out what it sets.
        set_up_fixed_yaw(p, s32(set), s32(i));
    }
    if (with_item == 0 || last_kind >= item_kind_count) return;
    g_prop_item_count[last_kind] = with_item > 1 ? draw() % with_item + 1 : 1;
}

void box_wall_run(task_header* task) {
    prop_record* p = prop_of(task);
    const box_wall_row* row = box_wall_row_at(p->variant, p->index);
    if (!row) {
        wqTrace("props: box wall row %d of set %d is outside the tables; ended\n", p->index, p->variant);
        prop_end(p);
        return;
    }
    const s32 set = p->variant;
    // If two walls of the same set are alive, the box that updated last holds the slot. A broken
    // box stays out, or it would undo the clearing in break_apart.
    if (p->state != box_wall_broken) slot_write(p);
    if (prop_section_passed(p, p->byte_limit)) end_box(p);
    if (g_stage == 1 && g_event_flags[flag_props_end]) end_box(p);

    u32& flags = p->head.flags;
    bool ends = false;
    if ((flags & prop_flag_hit) && p->state != box_wall_broken && set != set_scripted && !shots_held_back())
        ends = take_shot(p, *row);
    // The bits are cleared even when the shot was ignored, so a held-back hit does not take effect
    // later.
    flags &= ~(prop_flag_hit_player0 | prop_flag_hit_player1 | prop_flag_hit);
    if (ends) end_box(p);

    // The order of the tests matters: break_apart acts as soon as it is called, so it comes last.
    // A level-0 box returns false and is left to play its break.
    if (set == set_scripted && g_event_flags[flag_scripted_break] && p->state == box_wall_standing &&
        break_apart(p, *row, true))
        end_box(p);

    // The offsets are taken before the decay, so a fresh hit shakes at its full amplitude in the
    // same update.
    const f32 shake_x = prop_shake_offset(p->amplitude, 151, 75);
    const f32 shake_z = prop_shake_offset(p->amplitude, 151, 75);
    prop_shake_decay(&p->amplitude, 0.85f);

    // Only boxes above level 0 can fall. A box that starts here makes its first fall step in the
    // next update.
    if (p->state == box_wall_standing && row->level > 0 && support_lost(p, *row)) start_fall(p);
    else if (p->state == box_wall_falling) fall_step(p);
    else if (p->state == box_wall_landed) settle_step(p);

    // A broken box leaves its look to the break or the debris: no box and no shadow.
    if (p->state != box_wall_broken) {
        draw_box(p, shake_x, shake_z);
        if (row->level == 0 || p->state != box_wall_standing) draw_shadow(p);
        // A standing box's position is its bottom, so half a box is added to reach the middle.
        // Once it falls, the position is the middle already.
        prop_register_at_height(p, p->state == box_wall_standing ? half_box : 0.0f);
    }
    prop_keep_view(p);
}
