// The giant walker's word chain: four word blocks that slide onto the screen one after the
// other and show their words in turn; finishing one hands the boss a hit, finishing the fourth
// takes 34 per cent of its hit points. And the hit marks its surface keeps where shots struck.
#include <cstring>

#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "boss19.h"
#include "camera_slots.h"
#include "float_to_int.h"
#include "framework_services.h"
#include "game_state.h"
#include "hud_picture_text.h"
#include "angle_math.h"
#include "matrix_transforms.h"
#include "player_shots.h"
#include "skeletal_model.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_records.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_kernel.h"

namespace {

// This value holds neither of the two bits below, so a new block starts inactive and with its word
// not yet hidden; the update sets and clears both.
constexpr u32 block_word_class = 0x34120008;
constexpr u32 block_active = 0x200;
constexpr u32 block_word_hidden = 0x10000;
constexpr u32 target_busy = 0x10;        // the word target still finishes its shot
constexpr u32 event_fight = 31;
constexpr s32 slide_length = 61;
constexpr s32 top_wait = 60;
constexpr f32 chain_damage = 0.34f;
constexpr u32 mark_model = 1028;
constexpr s32 mark_life = 120;

// The order matters: a block waiting to rise compares its predecessor's state with
// block_count_down, so states after it mean that the word is finished.
enum : s16 {
    block_replaced = -1,
    block_wait = 0,
    block_sliding = 1,
    block_rise = 2,
    block_count_down = 3,
    block_pass_on = 4,
    block_done = 5,
};

// The block's work in the record's class words.
s32& block_age(actor* b) { return b->timer; }
s32& block_slide(actor* b) { return b->timer2; }
f32& block_speed(actor* b) { return b->fade_step; }
u32 block_slot(const actor* b) { return b->class_byte; }

// Length in view space of one screen unit at depth -40, where the blocks stand. With g_focal_scale
// 400 it is -0.1, so a block starts at x 20, y -13. A zero scale gives 0 instead of a division by
// zero.
f32 screen_unit() { return g_focal_scale != 0.0f ? -40.0f / g_focal_scale : 0.0f; }

// Null for a slot past the end too, so the last block may activate slot + 1 without a check.
actor* block_in(u32 slot) { return slot < boss19_block_count ? actor_ref_get(g_boss19_blocks[slot]) : nullptr; }

u32 target_flags(actor* b) {
    const word_target* t = target_of_actor(b);
    return t ? t->flags : 0;
}

void activate(u32 slot) {
    if (actor* next = block_in(slot)) next->word_class |= block_active;
}

// A replaced block can end after its successor took the slot, so the reference is cleared only
// while it still points at this block.
void end_block(actor* b) {
    target_release_word(b);
    target_slot_remove(b);
    const u32 slot = block_slot(b);
    if (slot < boss19_block_count && actor_ref_get(g_boss19_blocks[slot]) == b) g_boss19_blocks[slot] = {};
    actor_kill(b);
}

// The block's place on the screen: the panel and the shots find it there.
void place(actor* b) {
    // prev_view_pos is the position the movement code changes; the other two are copies and must
    // be refreshed after each move.
    std::memcpy(b->view_pos, b->prev_view_pos, sizeof b->view_pos);
    std::memcpy(b->aim_point, b->prev_view_pos, sizeof b->aim_point);
}

} // namespace

void boss19_word_source() {
    g_stage_mode_flags |= 0x104;
    word_source_choose(5, -2);
}

void boss19_spawn_blocks() {
    boss19_word_source();
    for (u32 slot = 0; slot < boss19_block_count; ++slot) boss19_block_spawn(slot);
    if (g_boss19) g_boss19->word_timer = -1;
}

void boss19_block_spawn(u32 slot) {
    if (slot >= boss19_block_count) return;
    // The old block isn't killed here: it ends in its own update, once its word target is no
    // longer busy.
    if (actor* old = block_in(slot)) old->state = block_replaced;
    actor* b = reinterpret_cast<actor*>(task_create(boss19_block_update, sizeof(actor)));
    if (!b) return;   // the task heap traced it; the chain goes on without the block
    task_clear_work(&b->task);
    b->flags = actor_alive;
    b->target_index = -1;
    b->focus_index = 255;
    b->victim = -1;
    g_boss19_blocks[slot] = actor_ref_to(b);
    target_slot_add(b);
    b->class_byte = u8(slot);
    const f32 s = screen_unit();
    b->prev_view_pos[0] = -200.0f * s;
    b->prev_view_pos[1] = 130.0f * s;
    b->prev_view_pos[2] = -40.0f;
    place(b);
    // Only these scenes give the block a word target. The owner tag promises that the header's
    // first child is one, so it is written only after the child was created.
    if (g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline) {
        if (task_header* child = task_create_child(target_task_run, sizeof(word_target), &b->task)) {
            task_clear_work(child);
            b->task.owner = actor_tag_word_target;
            b->word_class = block_word_class;
        }
    }
    target_set_panel_scale(b, 1.0f);
}

void boss19_block_update(task_header* task) {
    actor* b = actor_of(task);
    g_current_actor = b;
    actor* boss = g_boss19_actor;
    boss19_control* c = boss19_control_of(boss);
    // The boss is read only when c is non-null. A finished or replaced block stays while its
    // target is busy, and the switch then leaves its state alone.
    const bool over = !c || boss->hp < 1 || b->state == block_done || b->state == block_replaced;
    if (over && !(target_flags(b) & target_busy)) {
        end_block(b);
        return;
    }
    if (!c) return;
    ++block_age(b);
    const u32 slot = block_slot(b);
    // The first block starts itself: at once when the boss has full hit points, otherwise after
    // more than 90 updates, and not during state 20. Later blocks are activated by the one before.
    if (slot == 0 && b->state == block_wait && c->ctl_state != 20 && (boss->hp >= boss->hp_initial || block_age(b) > 90))
        b->word_class |= block_active;
    if (!(b->word_class & block_active) || !g_event_flags[event_fight]) {
        place(b);
        return;
    }
    const f32 s = screen_unit();
    switch (b->state) {
    case block_wait:
        b->word_class |= block_word_hidden;
        b->state = block_sliding;
        [[fallthrough]];
    case block_sliding: {
        // The speed changes by -0.1 a frame within -2 to 2. Reaching x 0 turns it round at 60 per
        // cent, so -2.0 becomes 1.2.
        f32 v = block_speed(b) - 0.1f;
        v = v < -2.0f ? -2.0f : (v > 2.0f ? 2.0f : v);
        b->prev_view_pos[0] += v;
        if (b->prev_view_pos[0] < 0.0f) {
            b->prev_view_pos[0] = 0.0f;
            v *= -0.6f;
        }
        block_speed(b) = v;
        // The 62nd sliding frame forces x to 0, whatever bounce is left.
        if (++block_slide(b) > slide_length) {
            b->prev_view_pos[0] = 0.0f;
            b->state = block_rise;
        }
        break;
    }
    case block_rise: {
        // The next block slides in early but waits here until its predecessor's word is finished
        // or that block is gone.
        if (slot > 0) {
            const actor* before = block_in(slot - 1);
            if (before && before->state <= block_count_down) break;
        }
        // With a unit of -0.1, y climbs from -13 to -3.5 in about 19 frames.
        if (b->prev_view_pos[1] < 35.0f * s) {
            b->prev_view_pos[1] += 0.5f;
            break;
        }
        // no_damage_timer serves as the wait counter here; the first block skips the wait.
        if (slot > 0 && ++b->no_damage_timer <= top_wait) break;
        activate(slot + 1);
        // The word must be unhidden before boss19_word_time, which passes over hidden blocks.
        b->word_class &= ~block_word_hidden;
        c->word_timer = boss19_word_time();
        b->state = block_count_down;
        break;
    }
    case block_count_down: {
        f32 scale = 0.0f;
        // Outside states 4 and 20 the panel scale is 0, though the timer keeps running. In them
        // 300 frames or more give 1.0 and 150 give 0.5. Running out doesn't end the block; only a
        // hit does.
        if (c->ctl_state == 4 || c->ctl_state == 20 || c->word_timer == 0) {
            scale = f32(c->word_timer) / 300.0f;
            if (scale > 1.0f) scale = 1.0f;
            if (scale < 0.0f) scale = 0.0f;
        }
        target_set_panel_scale(b, scale);
        if (c->word_timer > 0) --c->word_timer;
        if (!(b->flags & actor_hit_this_frame)) break;
        c->word_timer = -1;
        // With this bit clear the next update would stop before the switch, so the hit must be
        // handed over in this same update, by falling through.
        b->word_class &= ~block_active;
        b->state = block_pass_on;
        [[fallthrough]];
    }
    case block_pass_on:
        boss->flags |= b->flags & (actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
        if (slot < boss19_block_count - 1) {
            activate(slot + 1);
        } else {
            // The share is of the initial hit points: with 1000 initially, 500 become 160, and 300
            // stop at 0.
            const s32 hp = float_to_int(f32(boss->hp) - f32(boss->hp_initial) * chain_damage);
            boss->hp = s16(hp < 0 ? 0 : hp);
            g_boss_gauge = boss->hp_initial > 0 ? f32(boss->hp) / f32(boss->hp_initial) : 0.0f;
        }
        b->state = block_done;
        break;
    default: break;
    }
    place(b);
}

s32 boss19_word_time() {
    s32 level = stage_level_current();
    level = level < 0 ? 0 : (level > 15 ? 15 : level);
    // The time comes from the first unhidden block in slot order; a block without a word target
    // gives 0.
    for (u32 slot = 0; slot < boss19_block_count; ++slot) {
        actor* b = block_in(slot);
        if (!b || (b->word_class & block_word_hidden)) continue;
        const word_target* t = target_of_actor(b);
        const f32 value = t ? f32(t->word_value) : 0.0f;
        return float_to_int(value * boss19_word_time_factors[level]);
    }
    return 0;
}

void boss19_mark_spawn(s32 part, s32 player, actor* owner) {
    if (!owner || part < 0 || u32(part) >= actor_bone_count || player < 0 || player > 1) return;
    // A child of the boss: it is walked in the boss's list and ends with it.
    task_header* t = task_create_child(boss19_mark_update, sizeof(boss19_mark), &owner->task);
    if (!t) return;
    task_clear_work(t);
    boss19_mark* mark = reinterpret_cast<boss19_mark*>(t);
    mark->owner = actor_ref_to(owner);
    mark->life = mark_life;
    mark->part = part;
    // The camera world matrix times the part's matrix, inverted: world to the part's frame.
    f32 local[16];
    matrix_push(camera_displayed_world());
    matrix_multiply(owner->parts[part].bone_matrix);
    matrix_get(local);
    matrix_pop(1);
    matrix_invert(local);
    matrix_push(local);
    // The point and direction are kept in the part's frame, so the mark follows the bone as it
    // moves.
    matrix_transform_point(g_shot_impacts[player].point, mark->pos);
    f32 direction[3];
    matrix_transform_vector(g_shot_rays[player].direction, direction);
    matrix_pop(1);
    math_vector_to_angles_yx(direction[0], direction[1], direction[2], &mark->angle_x, &mark->angle_y);
}

void boss19_mark_update(task_header* task) {
    boss19_mark* mark = reinterpret_cast<boss19_mark*>(task);
    actor* owner = actor_ref_get(mark->owner);
    if (!owner || mark->part < 0 || u32(mark->part) >= actor_bone_count) {
        task_end_current();
        return;
    }
    matrix_push(nullptr);
    // bone_matrix is already in camera space, so it replaces the top matrix instead of being
    // multiplied onto it.
    matrix_set(owner->parts[mark->part].bone_matrix);
    matrix_translate(mark->pos[0], mark->pos[1], mark->pos[2]);
    matrix_rotate_y(mark->angle_y);
    matrix_rotate_x(mark->angle_x);
    // Full size down to 60 frames left, then 30 left draws at half size.
    if (mark->life < 60) {
        const f32 k = f32(mark->life) / 60.0f;
        matrix_scale(k, k, k);
    }
    model_draw(mark_model);
    matrix_pop(1);
    // Once the boss is finished the countdown stops, and the mark stays at its present size until
    // its owner ends.
    if (owner->flags & boss19_flag_finished) return;
    if (--mark->life <= 0) task_end_current();
}
