// Special enemy A (object type 0x14, a compact actor): the two-legged creature of the story's
// first three boss encounters. It enters a fenced arena in front of the camera, stalks the
// players, strikes or leaps at them, and in the second encounter dives into the water and
// comes back from a side. One word; each finished word takes 30 hit points; the word can be
// typed only while the shutter on its body is open. Its work fields live in a class block
// from the task heap (`class_block`), freed when the actor ends.
//
// The class in files: enemy_a_life.cpp (constructor, update, hits, phases, level, fence),
// enemy_a_body.cpp (legs, pulse, shutter, drawing), enemy_a_appear.cpp (appearances, title,
// dive, withdrawal, re-entry, leap-in), enemy_a_fight.cpp (stalk, return, roar, strike,
// leaps), enemy_a_reactions.cpp (flinch, knock-down, defeats), enemy_a_moves.cpp (what those
// two share), enemy_a_states.cpp (the table).
#pragma once

#include "actor_class.h"
#include <cstddef>

#include "wq_types.h"

struct actor;
struct task_header;

constexpr u32 enemy_a_object_type = 0x14;
constexpr u32 enemy_a_type_data = 52;     // bytes of type data the class reads
constexpr s32 enemy_a_state_count = 21;
constexpr s32 enemy_a_phase_count = 10;
constexpr s32 enemy_a_marks_count = 30;
constexpr s16 enemy_a_hp_per_word = 30;

// The type data as it lies in the event table file.
struct enemy_a_type_record {
    u8 model_type;
    u8 initial_state;      // 0..4
    u8 pad[2];
    f32 arena_axis[3];
    f32 corner_xz[4][2];
    s16 end_path_id;       // the camera path and frame at which the actor is removed
    s16 end_path_frame;
};
static_assert(sizeof(enemy_a_type_record) == enemy_a_type_data);
static_assert(offsetof(enemy_a_type_record, arena_axis) == 4);
static_assert(offsetof(enemy_a_type_record, corner_xz) == 16);
static_assert(offsetof(enemy_a_type_record, end_path_id) == 48);

// mode bits.
enum : u32 {
    enemy_a_fence_off = 0x1,
    enemy_a_legs_off = 0x2,   // leg contact points not computed
};

// The class block.
struct enemy_a_block {
    u32 mode;
    u8 cur_state;          // index of enemy_a_state_table
    u8 cur_step;
    u8 saved_state;        // the state a hit reaction interrupted
    u8 saved_step;
    u8 phase;              // 0..9
    f32 view_height;
    f32 home[3];
    f32 arena_axis[3];
    f32 corner[4][3];
    u32 bob_phase;         // angle16
    s32 bob_step;
    s16 roar_count;
    s16 marks_index;       // record of enemy_a_motion_marks
    s32 hip_pitch_a, hip_pitch_b;   // angle16 leg corrections
    s32 hip_yaw_a, hip_yaw_b;
    s32 knee_a, knee_b;
    s16 pulse_model;       // 770..804
    s16 pulse_low;
    s16 pulse_high;
    s16 pulse_delay;
    f32 pulse_speed;
    s16 shutter_model;     // 805 shut .. 844 open
    s16 shutter_shut;
    s16 shutter_open;
    s16 shutter_delay;     // negative holds it
    f32 shutter_speed;
    s16 shutter_cycle;     // 0..2
    s8 aggression;         // 0..15
    s8 hits_pending;
    s8 lives_seen[2];
    u32 counter;           // a side, a phase change in progress, or a countdown
    u32 step_counter;
    u32 wait;
    f32 body_offset;       // the height the legs' ground following lifts the body by this frame
    s16 end_path_id;       // the camera path moment that removes the actor (type data 48, 50)
    s16 end_path_frame;
    u8 out_of_count;       // enemy_a_left_* bits: the counts already left, each once
};

// out_of_count bits.
enum : u8 {
    enemy_a_left_count = 0x1,     // g_enemy_count
    enemy_a_left_count_b = 0x2,   // g_enemy_count_b
};

// The running enemy: set by the constructor and the update before anything else.
extern enemy_a_block* g_enemy_a_block;
extern actor* g_enemy_a_actor;
extern s32 g_enemy_a_roll;    // the stalk roll, 0..99

enemy_a_block* enemy_a_block_of(actor* a);   // null for an actor without a block

// Tables.
extern const actor_state_fn enemy_a_state_table[enemy_a_state_count];
extern const f32 enemy_a_phase_thresholds[enemy_a_phase_count];
extern const s8 enemy_a_advance_chance[16];
extern const f32 enemy_a_leap_factor[16];

// Record, update, hits, phases.
void enemy_a_init(task_header* task);
void enemy_a_update(task_header* task);
void enemy_a_end(actor* a);                  // clears its target entry, frees the block, ends the actor
void enemy_a_take_hits(actor* a);
void enemy_a_apply_hit(actor* a, s32 player, s32 bone);
s32 enemy_a_keep_inside_edge(const f32 a[3], const f32 b[3], f32 p[3], f32 distance);
void enemy_a_phase_check(actor* a);
void enemy_a_adjust_level();
s32 enemy_a_level();                         // stage_level_current clamped to 0..15
u32 enemy_a_reached(const actor* a);         // hp at or below the threshold of its phase
// The defeat state of an encounter by phase: 18 for phases 0-2, 19 for 3-7, 20 for 8-9 (and
// beyond). Hit points that run out in a phase without a defeat of its own (not 2, 7 or 9) still
// end the encounter in its defeat instead of looping the reaction.
s32 enemy_a_defeat_state(s32 phase);
// Leaves g_enemy_count once (the defeats call it; enemy_a_end leaves whatever is still held).
void enemy_a_uncount(actor* a);

// Body, legs and shutter.
void enemy_a_draw_body(actor* a);
s32 enemy_a_cosine_angle(f32 a, f32 b, f32 c, f32 e, f32 g);
s32 enemy_a_angle_approach(s32 target, s32 angle, f32 factor);
s32 enemy_a_foot_mode(s32 marks_index, s32 frame);
void enemy_a_set_marks(s32 index);           // the current enemy's marks_index
u32 enemy_a_shutter_is_open(const enemy_a_block* b);
u32 enemy_a_shutter_is_shut(const enemy_a_block* b);

// States.
void enemy_a_state_appear(actor* a);          // 0, 3
void enemy_a_state_appear_hidden(actor* a);   // 1, 4
void enemy_a_state_appear_late(actor* a);     // 2
void enemy_a_state_stalk(actor* a);           // 5
void enemy_a_state_return(actor* a);          // 6
void enemy_a_state_roar(actor* a);            // 7
void enemy_a_state_strike(actor* a);          // 8
void enemy_a_state_leap(actor* a);            // 9
void enemy_a_state_title(actor* a);           // 10
void enemy_a_state_withdraw(actor* a);        // 11
void enemy_a_state_leap_wide(actor* a);       // 12
void enemy_a_state_reenter(actor* a);         // 13
void enemy_a_state_leap_in(actor* a);         // 14
void enemy_a_state_dive(actor* a);            // 15
void enemy_a_state_flinch(actor* a);          // 16
void enemy_a_state_knockdown(actor* a);       // 17
void enemy_a_state_defeat_first(actor* a);    // 18
void enemy_a_state_defeat_second(actor* a);   // 19
void enemy_a_state_defeat_last(actor* a);     // 20
void enemy_a_fight_start(actor* a, u32 full); // the last step of every appearance
void enemy_a_defeat_of_phase(actor* a);       // from the reactions once hp has run out
