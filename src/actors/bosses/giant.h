// The giant (object type 0x23, kind 68): a large walking boss that closes on the players'
// view position with shaking footfalls, swings when they are within reach, roars, and reels
// when hurt. Variants 0 and 1 fight beside a partner, the mounted boss (giant_partner.h),
// which carries the word and the hit points that count; variants 2 and 3 are the bosses of
// the goal courses and carry a word themselves (2: one word at a time, 3: a word sequence).
//
// The record's `state` is the row of the variant's state table and `step` the phase word the
// partner reads (giant_phase_*); the state's own steps live in the class block.
//
// In files: giant.cpp (record, drawing, hit reaction, walking, entrances, dying, remains),
// giant_combat.cpp (the combat of variants 0 and 1), giant_course.cpp (variants 2 and 3).
#pragma once

#include "actor_ref.h"
#include "wq_types.h"

struct actor;
struct task_header;
struct word_sequence_block;

constexpr s16 giant_kind = 68;
constexpr f32 giant_radius = 31.0f;
constexpr u32 giant_variant_count = 4;
constexpr u32 giant_type_data = 10;     // byte 1 variant; i16 at 6 and 8: the end path and frame

enum : s16 {
    giant_state_start = 0,     // entrance, or a course variant's start
    giant_state_combat = 1,
    giant_state_dying = 2,
    giant_state_remains = 3,
};

// Motions.
enum : s32 {
    giant_motion_attack_a = 942,
    giant_motion_attack_b = 943,
    giant_motion_attack_c = 944,
    giant_motion_rise = 945,
    giant_motion_fall = 949,
    giant_motion_stand = 952,
};

enum : u8 {
    giant_counted = 0x1,       // in g_enemy_count
    giant_counted_b = 0x2,     // in g_enemy_count_b
};

struct giant_block {
    s32 sub_state;
    s32 attack_choice;         // 0 or 1
    s32 phase;                 // column of the motion pairs and the attack table
    s32 timer;                 // variant 1's entrance
    s32 return_sub;            // the step a stagger goes back to
    actor_ref partner;         // variants 0 and 1
    f32 combat_point[3];
    f32 home[2];               // variant 3: x and z at its start
    s32 level_setting;         // variant 3: 0..3
    u8 counted;                // giant_counted bits
};

struct giant_attack_record {
    s16 motion;
    s16 hit_frame;
    f32 range;
    s16 cue_frame;
    s8 hit_kind;
};

// Motion pairs by role and phase.
enum : u32 {
    giant_role_walk = 0,
    giant_role_recovery = 1,
    giant_role_roar = 2,
    giant_role_roar_after = 3,
    giant_role_stagger = 4,
    giant_role_stagger_end = 5,
    giant_role_count = 6,
};
extern const s16 giant_motion_pairs[giant_role_count][2];
extern const giant_attack_record giant_attack_table[4];
extern const s32 giant_sequence_levels[4];
extern word_sequence_block g_giant_sequence_block;

giant_block* giant_block_of(const actor* a);
s32 giant_motion(const giant_block& b, u32 role);          // the role's motion for the giant's phase
const giant_attack_record& giant_attack(const giant_block& b);
f32 giant_walk_speed(s32 level);                          // 0.1 + 0.005 x (5 - level)
f32 giant_distance(const actor* a);                        // horizontal, to g_view_pos
void giant_walk_step(actor* a, f32 speed, bool turn);
void giant_footfalls(actor* a, bool walking);
void giant_stagger_cues(actor* a);
void giant_hit_react(actor* a);
void giant_draw(actor* a);
void giant_count_frame(actor* a);
void giant_phase_sync(actor* a);
void giant_fall_start(actor* a);                           // g_enemy_count_b left, the fall motion, state 2
void giant_stagger_step(actor* a, giant_block& b);         // footfalls, cues, second half, then by return_sub
// Sub-states 2 to 4 past the blow: the recovery once the swing ends, backing off until 70 units
// from the view, the roar, and its end (sub-state 5); `d` is giant_distance.
void giant_swing_end_step(actor* a, giant_block& b, f32 d);
void giant_set_gauge(const actor* a);                      // g_boss_gauge from its own hit points; 0 for a start of 0

// The constructor and the state updates of giant_state_table.
void giant_init(task_header* task);
void giant_update(task_header* task);
void giant_entrance_a_run(actor* a);
void giant_entrance_b_run(actor* a);
void giant_combat_run(actor* a);
void giant_dying_run(actor* a);
void giant_remains_run(actor* a);
void giant_word_start_run(actor* a);
void giant_word_combat_run(actor* a);
void giant_sequence_start_run(actor* a);
void giant_sequence_combat_run(actor* a);
void giant_dust_run(task_header* task);
