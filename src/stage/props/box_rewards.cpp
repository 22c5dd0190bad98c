// What comes out of a box: the item's effect at once, then a life or the item's model that the
// shooting player collects with the pickup animation and the item's points.
#include "box_rewards.h"

#include "angle_math.h"
#include "camera_slots.h"
#include "extra_life_model_content.h"
#include "game_state.h"
#include "item_box_content.h"
#include "items.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "player_records.h"
#include "prop_record.h"
#include "prop_services.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "task_tree.h"
#include "typing_grade.h"
#include "typing_score.h"
#include "wq_kernel.h"
#include "wq_math.h"

// Counts down the boxes of each item kind and, when a kind's count reaches 0, applies the item's
// effect and puts a reward prop where the box is. Box makers set the shared counts first and their
// boxes' hits then lower them. The reward is a task of its own that starts out already hit, so its
// first update picks the collecting player and starts the pickup animation. The reward props talk
// to the box only through what is copied at the spawn: position, section data and the shooters'
// bits.
s32 g_prop_item_count[item_kind_count] = {};

const reward_row g_reward_table[item_kind_count] = {
    { 0, 2.0f, 0.0f },    { 7141, 2.0f, 0.0f }, { 7133, 2.0f, 0.0f },  { 7142, 2.0f, 0.0f },
    { 7129, 2.0f, 0.0f }, { 7140, 2.0f, 0.0f }, { 7130, 2.0f, 0.0f },  { 7125, 2.0f, 0.0f },
    { 7126, 2.0f, 0.0f }, { 7124, 2.0f, 0.0f }, { 7136, 2.0f, 0.0f },  { 7131, 2.0f, 0.0f },
    { 7135, 2.0f, 0.0f }, { 0, 2.0f, 0.0f },    { 7139, 2.0f, 0.0f },  { 7138, 2.0f, 0.0f },
    { 7143, 2.0f, 0.0f }, { 7128, 2.5f, -2.4f }, { 7134, 2.3f, -1.6f }, { 7132, 2.0f, -2.4f },
    { 7123, 2.3f, -3.0f }, { 7127, 2.3f, -2.4f },
};

namespace {

// The hit bit is set from birth, so first_reaction fires on the reward's first update without
// another shot.
constexpr u32 reward_flags_new = prop_flag_prop | prop_flag_hit | prop_flag_alive;
constexpr u32 player_bits = prop_flag_hit_player0 | prop_flag_hit_player1;
constexpr u32 life_cue = 0x3616A9;
constexpr u32 item_cue = 0x3B17A9;
constexpr s32 pickup_last = 49;        // the counter runs 1..49: the pickup's 48 frames
constexpr s32 item_fade_from = 25;
constexpr s32 stage_facing_fixed = 5;  // the stage whose life rewards all face one way
constexpr u32 shadow_model = 4405;

// The entries not listed are 0, so only kind 3 (50) and kind 4 (100) add to the score.
const u8 reward_points[item_kind_count] = { 0, 0, 0, 50, 100 };

// The player who collects: player 0 alone when only its bit is set, player 1 when player 0's
// bit is clear (no bit included), one at random when both are.
u32 collector(u32 flags) {
    const u32 bits = flags & player_bits;
    if (bits == player_bits) return u32(wqRand(0, 32767)) & 1;
    return bits == prop_flag_hit_player0 ? 0u : 1u;
}

// True once in a reward's life: the hit bit is not cleared here, and the done bit is what stops a
// second collection.
bool first_reaction(prop_record* r) {
    const u32 flags = r->head.flags;
    if (!(flags & prop_flag_hit) || (flags & prop_flag_done)) return false;
    prop_count_shot(flags, 0);
    r->head.flags |= prop_flag_done;
    return true;
}

// A reward prop at the box, with the box's lifetime and its shooters' bits.
prop_record* reward_new(const prop_record* box, task_update_fn update, f32 height, f32 radius) {
    prop_record* r = prop_new(update);
    if (!r) return nullptr;
    r->position[0] = box->position[0];
    r->position[1] = box->position[1] + height;
    r->position[2] = box->position[2];
    // The section data comes from the box so that prop_check_section_limit measures the reward by
    // the box's section, not by one of its own.
    r->section = box->section;
    r->section_changes = box->section_changes;
    r->value = box->value;
    r->head.radius = radius;
    r->count = 0;
    // Only the shooters' bits are taken from the box. They must still be set there, so a box has
    // to give its reward before its update clears them.
    r->head.flags = reward_flags_new | (box->head.flags & player_bits);
    return r;
}

void draw_pickup(const prop_record* r) {
    matrix_push(nullptr);
    matrix_translate(r->position[0], r->position[1], r->position[2]);
    matrix_rotate_y(r->angles[1]);
    // The count goes from 1 to 2 in the update that collects, so the first model drawn is
    // second_model + 1 and the last, at count 49, is second_model + 48.
    model_draw(u32(r->second_model - 1 + r->count));
    matrix_pop(1);
}

// The counter's step: true while the pickup runs, and the reward ends past its last frame.
bool pickup_step(prop_record* r) {
    // A count of 0 means not collected yet, and the step leaves it alone.
    if (r->count <= 0) return false;
    if (++r->count > pickup_last) prop_end(r);
    return true;
}

} // namespace

void prop_item_counts_reset() {
    for (s32& c : g_prop_item_count) c = 0;
}

s32 prop_item_count_setup(s32 kind, s32 boxes) {
    if (kind <= 0 || kind >= item_kind_count) return kind;
    if (kind == 16) {
        // The choice may come out as 0, no item. Its count is then set too, but
        // prop_item_count_hit ignores kind 0.
        kind = item_kind_choose(boxes);
        if (kind < 0 || kind >= item_kind_count) return 0;
        g_prop_item_count[kind] = 1;
        return kind;
    }
    // The count is overwritten, so a new set-up of the same kind starts the draw over. With 3
    // boxes a roll of 7 gives 7 % 3 + 1 = 2: the second hit brings the item. Below 2 boxes the
    // remainder is not taken, which also keeps 0 out of the division.
    g_prop_item_count[kind] = boxes >= 2 ? wqRand(0, 32767) % boxes + 1 : 1;
    return kind;
}

bool prop_item_count_hit(prop_record* box, s32 kind) {
    if (kind <= 0 || kind >= item_kind_count) return false;
    // Only the step onto 0 gives the reward. Later hits take the count below 0 and give nothing
    // until the kind is set up again.
    if (--g_prop_item_count[kind] != 0) return false;
    box->reward_kind = s8(kind);
    box_reward_give(box);
    return true;
}

bool prop_item_count_hit_at(prop_record* box, s32 kind, f32 height) {
    // The count is tested for 1 before the hit lowers it, because the reward copies the box's
    // position inside that call.
    if (kind > 0 && kind < item_kind_count && g_prop_item_count[kind] == 1) box->position[1] = height;
    return prop_item_count_hit(box, kind);
}

void box_reward_give(prop_record* box) {
    const s32 kind = box->reward_kind;
    if (kind < 0 || kind >= item_kind_count) {
        wqTrace("props: reward kind %d is outside the item kinds; nothing given\n", kind);
        return;
    }
    // The level is noted before item_apply_effect runs, so a change made by the item is not in the
    // copied value.
    g_level_override_level = u32(s32(g_typing_level));
    item_apply_effect(kind);
    // A life queues no banner here: its banner names a player, who is picked only in
    // reward_life_run.
    if (kind == 1) {
        reward_life_spawn(box);
    } else {
        reward_item_spawn(box, kind);
        box->head.banner_kind = s8(kind);
        hud_banner_queue(&box->head);
    }
    item_level_clamp();
}

void reward_life_spawn(const prop_record* box) {
    prop_record* r = reward_new(box, reward_life_run, 1.0f, 4.0f);
    if (!r) return;
    if (g_stage == stage_facing_fixed) {
        r->angles[1] = 0x8000;
    } else {
        const f32* eye = g_camera_slots[g_camera_index].pose.eye;
        // This is the yaw from the camera to the box, and the half turn added below points the
        // reward back at the camera. A box straight along +z gives 0, so the reward faces 0x8000.
        const f32 a = wqArcTan2(box->position[0] - eye[0], box->position[2] - eye[2]);
        r->angles[1] = prop_angle_add(angle_from_radians(a), 0x8000);
    }
}

void reward_life_run(task_header* task) {
    prop_record* r = prop_of(task);
    prop_check_section_limit(r);
    if (first_reaction(r)) {
        sound_play_cue(life_cue);
        r->count = 1;
        const u32 p = collector(r->head.flags);
        player_extra_life(p);
        r->second_model = s16(extra_life_model_base[p]);
        hud_banner_queue_player(p);
    }
    if (pickup_step(r)) draw_pickup(r);
    prop_register_at_height(r, 3.0f);
    prop_keep_view(r);
}

void reward_item_spawn(const prop_record* box, s32 kind) {
    if (kind < 0 || kind >= item_kind_count) return;
    const reward_row& row = g_reward_table[kind];
    // The height is negative for kinds 17 to 21, which puts those rewards below the box's
    // position.
    prop_record* r = reward_new(box, reward_item_run, row.height, 3.0f);
    if (!r) return;
    r->variant = s8(kind);
    r->model = s16(row.model);
}

void reward_item_run(task_header* task) {
    prop_record* r = prop_of(task);
    const s32 kind = r->variant;
    if (kind < 0 || kind >= item_kind_count) {
        prop_end(r);
        return;
    }
    const reward_row& row = g_reward_table[kind];
    prop_check_section_limit(r);
    if (first_reaction(r)) {
        sound_play_cue(item_cue);
        const u32 p = collector(r->head.flags);
        score_add(p, reward_points[kind], 0);
        // When both players hit the box, the one who was not picked loses the bit, so the reward
        // carries on as the collector's alone.
        r->head.flags &= ~(p == 0 ? prop_flag_hit_player1 : prop_flag_hit_player0);
        r->second_model = s16(extra_life_model_base[p]);
        r->count = 1;
    }
    // The result is not needed: the item's model is drawn whether or not the pickup runs.
    pickup_step(r);

    light_apply_scene_light1();
    matrix_push(nullptr);
    matrix_translate(r->position[0], r->position[1], r->position[2]);
    matrix_rotate_y(r->angles[1]);
    if (kind == 3) matrix_rotate_x(0x4000);
    matrix_scale(row.scale, row.scale, row.scale);
    if (r->model > 0) {
        // The fade starts at half strength, not full: count 25 gives 1 - 25 * 0.02 = 0.5, and
        // count 49 gives 0.02.
        if (r->count < item_fade_from) model_draw(u32(r->model));
        else model_draw_alpha(u32(r->model), 1.0f - f32(r->count) * 0.02f);
    }
    matrix_pop(1);
    light_apply_scene_light0();

    if (r->count == 0) {
        matrix_push(nullptr);
        // Taking the row's height off again gives the box's own height, so a raised and a lowered
        // item both have the shadow 0.1 above it.
        matrix_translate(r->position[0], r->position[1] - row.height + 0.1f, r->position[2]);
        matrix_scale(3.0f, 1.0f, 3.0f);
        model_draw(shadow_model);
        matrix_pop(1);
    } else if (kind != 0) {
        // draw_pickup reads the record's position, so it is lowered for the call and put back
        // before the prop is registered.
        const f32 y = r->position[1];
        r->position[1] = y - 2.5f;
        draw_pickup(r);
        r->position[1] = y;
    }
    prop_register_at_height(r, 0.0f);
    prop_keep_view(r);
}

void reward_set_run(task_header* task) {
    struct set_row {
        s8 kind;
        f32 x, z;
    };
    static const set_row rows[] = {
        { 4, 419, -9382 }, { 3, 436, -9382 }, { 0, 426, -9377 }, { 3, 432, -9377 },
        { 2, 420, -9373 }, { 1, 427, -9370 }, { 1, 440, -9375 }, { 1, 449, -9376 },
        { 3, 413, -9367 }, { 2, 438, -9363 }, { 4, 432, -9368 }, { 3, 456, -9372 },
    };
    prop_record* p = prop_of(task);
    // This task's own record stands in for the box, moved for each row. Reusing it works because
    // every reward copies the position as it is made.
    for (const set_row& row : rows) {
        p->position[0] = row.x;
        p->position[1] = 2498.7f;
        p->position[2] = row.z - 3.0f;
        p->reward_kind = row.kind;
        box_reward_give(p);
    }
    task_end_current();
}
