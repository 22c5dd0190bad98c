// The throw: variants 7 and 8 of kinds 1, 19 and 20 throw what they hold. Variant 8 throws
// while it walks up and then walks on; variant 7 stands and throws until its hands are empty,
// then leaves as its spawn data says.
#include "actor_class.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "framework_services.h"
#include "game_state.h"
#include "motion_tracks.h"
#include "stage_services.h"
#include "target_slots_free.h"
#include "task_tree.h"
#include "thrown_weapon.h"
#include "typing_records.h"
#include "word_target.h"
#include "word_timeout.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_entry_data.h"
#include "zombie_held_items.h"
#include "zombie_states.h"
#include "zombie_tables.h"
#include "zombie_victim.h"

namespace {

constexpr s32 variant_thrower = 7;
constexpr s32 variant_runner = 8;
constexpr s32 variant_empty_handed = 5;
constexpr u32 flag_hanging = zombie_flag_hanging;   // 0x1000000
constexpr u32 flag_no_ground_snap = zombie_flag_no_ground_snap;
constexpr u32 aux_leaves_when_done = zombie_aux_option_a;   // 0x10
constexpr s16 state_approach = 1;
constexpr s16 state_walk_distance = 15;
constexpr s16 state_jump = 26;

// A level's flight speed (per frame), levels 0..15.
constexpr f32 level_speed_factor_table[16] = { 0.15f, 0.15f, 0.15f, 0.2f, 0.2f,  0.25f, 0.25f, 0.3f,
                                               0.3f,  0.35f, 0.35f, 0.4f, 0.4f, 0.45f, 0.45f, 0.5f };

bool protected_area() { return g_stage == 7 && (g_area == 1 || g_area == 23); }

// The frames between the attacks of the throwers on stage 7, area 1: fewer as the player
// shoots more.
s32 attack_interval() {
    const s32 p = g_active_player == 1 ? 1 : 0;
    const u32 shots = g_players[p].prop_shots;
    if (shots <= 32) return 60;
    if (shots <= 64) return 55;
    if (shots <= 96) return 50;
    if (shots <= 128) return 45;
    if (shots <= 220) return 40;
    return 30;
}

void stand(actor* a, bool random_start) {
    const s32 m = zombie_motion_of(a, zombie_motion_stand);
    const s32 n = motion_frame_count(m);
    zombie_motion_play(a, m, random_start && n > 0 ? s32(zombie_rand() % u32(n)) : 0, 5);
}

const zombie_attack_row* throw_row(const actor* a) {
    return zombie_attack_row_of(a->model.model_type, a->variant, a->attack_index);
}

void drop_offscreen_mark(actor* a) {
    if (a->behaviour_flags & zb_offscreen_claim) {
        a->behaviour_flags &= ~zb_offscreen_claim;
        g_offscreen_attacker = 0;
    }
}

bool victim_still_targeted(const actor* a) {
    return (a->victim == 0 || a->victim == 1) && g_player_targeted[a->victim] != 0;
}

void to_rest(actor* a) {
    a->timer = zombie_data_word(a, 12);
    a->step = 5;
}

// What a thrower does once its hands are empty and it has stood its time.
void leave(actor* a) {
    if (!(a->aux_flags & aux_leaves_when_done)) {
        a->flags &= ~flag_hanging;
        const s8 next = zombie_data_byte(a, 3);
        if (g_game_mode == 3 && g_area == 1) {
            actor_set_state(a, s16(next));   // the state table checks it when it runs
        } else if (next == 0) {
            a->flags |= actor_unranked;
            a->walk_distance = zombie_data_f32(a, 16);
            a->state = state_walk_distance;
            a->step = 1;
        } else {
            a->state = state_jump;
            a->step = 1;
            a->timer2 = 0;
            a->jump_target[0] = zombie_data_f32(a, 16);
            a->jump_target[1] = zombie_data_f32(a, 20);
            a->jump_target[2] = zombie_data_f32(a, 24);
            a->jump_gravity = zombie_data_f32(a, 32);
            if (a->variant == variant_thrower) a->variant = variant_empty_handed;
        }
        return;
    }
    // Out of play: it stands by without a word until the area is clear.
    target_release_word(a);
    zombie_uncount_b(a);
    zombie_uncount(a);
    zombie_release_victim(a);
    actor_focus_slot_release(a);
    target_slot_remove(a);
    a->flags |= 0x10100;
    a->timer = zombie_data_word(a, 28);
    a->step = 6;
}

void rearm(actor* a) {
    if (!target_slots_free_count()) return;
    zombie_release_victim(a);
    a->timer = g_area == 1 ? attack_interval() : 120;
    if (zombie_items_held(a)) a->step = 2;
    else to_rest(a);
}

} // namespace

void zombie_throw_weapon(actor* z, s32 part) {
    if (!z || (part != held_hand_a && part != held_hand_b)) return;
    actor_part& hand = z->parts[part];
    // A hand already gone, or holding nothing the kind throws, throws nothing.
    if (hand.part_model <= 1) return;
    const s32 kind = z->model.model_type;
    const u32 model = zombie_thrown_model(kind, part, hand.part_model);
    if (!model) return;
    task_header* t = task_create(thrown_weapon_update, sizeof(actor));
    if (!t) return;   // the task heap traced it
    task_clear_work(t);
    actor* w = reinterpret_cast<actor*>(t);
    w->target_index = -1;
    w->focus_index = 255;
    w->near_rank = 16;
    target_slot_add(w);
    hand.part_model = zombie_empty_hand_model(kind, part);
    hand.part_size = 0.0f;
    thrown_weapon_model(*w) = model;
    zombie_view_to_world(hand.part_view_pos, w->pos);
    // The ended bit on a live actor keeps it out of the bodies that push each other: a weapon
    // flying past shoves no zombie. Shots still reach it (they look for the alive bit).
    w->flags = actor_ended | actor_alive;
    w->radius = w->height = 2.0f;
    // The weapon takes over the claim on the player; the thrower keeps none (outside the
    // shooting gallery of stage 7, whose throwers keep theirs until they rearm).
    w->victim = z->victim;
    if (!protected_area()) z->victim = -1;
    w->model.model_flags = 5;
    thrown_weapon_thrower(*w) = actor_ref_to(z);
    thrown_weapon_part(*w) = part;
    const bool blade = thrown_weapon_is_blade(model);
    thrown_weapon_spin(*w) = blade ? 0xB00 : 0x1600;
    w->state = blade ? thrown_weapon_straight : thrown_weapon_curved;
    w->step = 0;
    s32 level = stage_level_current();
    level = level < 0 ? 0 : level > 15 ? 15 : level;
    thrown_weapon_speed(*w) = level_speed_factor_table[level] * (z->variant == variant_thrower ? 1.5f : 1.0f);
    thrown_weapon_typists(*w) = g_typist_count;
    thrown_weapon_hover(w);
    const f32* h = thrown_weapon_hover_point(*w);
    s32 ax = 0, ay = 0;
    math_vector_to_angles_yx(h[0] - w->pos[0], h[1] - w->pos[1], h[2] - w->pos[2], &ax, &ay);
    w->angle_x = u32(ax);
    w->angle_y = u32(ay);
    w->angle_z = 0x800;
    if (g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline) {
        if (task_header* child = task_create_child(target_task_run, sizeof(word_target), &w->task)) {
            task_clear_work(child);
            w->task.owner = actor_tag_word_target;
            w->word_class = thrown_weapon_word_class;
        }
    }
    for (u32 k = 0; k < 3; ++k) w->ground_pos[k] = w->pos[k];
    w->ground_pos[1] += 1.5f;
    actor_focus_list_add(w);
}

void zombie_state_throw(actor* a) {
    const bool thrower = a->variant == variant_thrower;
    switch (a->step) {
    case 0:
        if (thrower) {
            if (!(a->flags & flag_hanging)) {
                a->behaviour_flags |= 0x1;
                if (a->flags & flag_no_ground_snap) a->behaviour_flags |= zb_scripted_move;
            }
            const u32 held = zombie_items_held(a);
            if (held == 0) {
                zombie_remove(a);
                return;
            }
            a->timer = zombie_data_word(a, held == 2 ? 4 : 8);
        }
        a->step = 1;
        [[fallthrough]];
    case 1:
        if (thrower) {
            stand(a, true);
            if (zombie_tick(a->timer) > 0) return;
        }
        a->step = 2;
        return;
    case 2: {
        if (thrower) {
            target_word_timer_set(0);
            // A claim still held goes back before a new one is taken, so none is lost.
            zombie_release_victim(a);
            if (!zombie_choose_victim(a)) {
                stand(a, false);
                return;
            }
            if (g_stage == 7 && a->timer <= 0) {
                if (g_area == 1) a->timer = attack_interval();
                else if (g_area == 23) a->timer = 30;
            }
        }
        a->flags |= actor_attacking;
        if (a->victim == 0 || a->victim == 1) g_player_targeted[a->victim] = 1;
        a->carry_yaw = zombie_pick_throw_hand(a);
        const zombie_attack_row* row = throw_row(a);
        if (!row) {
            zombie_end_invalid(a, "no attack row to throw with");
            return;
        }
        motion_play(a->model, row->attack_motion, 0, 4);
        zombie_play_voice(a, 3);
        a->step = 3;
        return;
    }
    case 3: {
        if (protected_area() && a->timer > 0) zombie_tick(a->timer);
        const zombie_attack_row* row = throw_row(a);
        if (!row || a->model.motion_frame < row->hit_frame) return;
        zombie_throw_weapon(a, a->carry_yaw);
        if (a->model.model_type == 1) {
            zombie_choose_victim(a);
            zombie_throw_weapon(a, zombie_pick_throw_hand(a));
        }
        zombie_check_weapons_left(a);
        a->step = 4;
        return;
    }
    case 4: {
        if (protected_area() && a->timer <= 0 && target_slots_free_count()) zombie_release_victim(a);
        const s32 last = motion_frame_count(a->model.motion_id) - 1;
        if (a->model.motion_frame < last) return;
        a->flags &= ~actor_attacking;
        drop_offscreen_mark(a);
        if (protected_area() && victim_still_targeted(a)) {
            a->step = 7;
            return;
        }
        if (a->variant != variant_thrower) {
            actor_set_state(a, state_approach);
            return;
        }
        if (zombie_items_held(a)) a->step = protected_area() ? 2 : 0;
        else to_rest(a);
        return;
    }
    case 5:
        stand(a, false);
        if (zombie_tick(a->timer) > 0) return;
        leave(a);
        return;
    case 6:
        stand(a, false);
        if (g_enemy_count > 0 || g_active_player < 0) return;
        if (zombie_tick(a->timer) > 0) return;
        if (a->aux_flags & aux_leaves_when_done) actor_kill(a);
        rearm(a);
        return;
    default:
        stand(a, false);
        if (a->timer > 0 && zombie_tick(a->timer) > 0) return;
        rearm(a);
        return;
    }
}
