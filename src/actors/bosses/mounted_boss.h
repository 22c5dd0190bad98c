// The mounted boss (object type 0x22): a flying body (model type 69) with a rider (model type
// 70) on its body part 1. Variant 0 is a scripted appearance on the stage timeline; variants 1
// and 2 are boss fights beside the giant (giant_partner.h), which the boss spawns at its
// entrance from a spawn record of its type data; variant 3 stands as scenery. The rider lives
// in the boss's class block, is never a task and never takes a word-target entry.
//
// In files: mounted_boss.cpp (record, rider, drawing, variants 0 and 3, entrances, death),
// mounted_boss_fight.cpp (the fight and the attack runs, with their tables).
#pragma once

#include <cstddef>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_ref.h"
#include "wq_types.h"

struct bone_tree_node;

constexpr u32 mounted_boss_object_type = 0x22;
constexpr u32 mounted_boss_type_data = 20;
constexpr s16 mounted_boss_body_type = 69;
constexpr s16 mounted_boss_rider_type = 70;
constexpr s32 mounted_boss_state_count = 10;
constexpr s32 mounted_boss_segment_rows = 33;
constexpr s32 mounted_boss_first_segment_path = 294;
constexpr s32 mounted_boss_first_attack_path = 354;
constexpr s16 mounted_boss_caption_path = 64;   // the view of variant 1's introduction, on its stage's paths

struct mounted_boss_type_record {
    u8 pad;
    s8 variant;            // 0..3
    s16 first_motion;
    s16 first_clock;
    s16 end_path;
    s16 end_frame;
    s16 fight_hp;
    s16 angry_hp;          // at or below: the angry row of the tables
    s16 phase_hp;          // the fight's first phase ends here
    u32 companion;         // event address of the giant's spawn record (variants 1 and 2)
};
static_assert(sizeof(mounted_boss_type_record) == mounted_boss_type_data);
static_assert(offsetof(mounted_boss_type_record, first_motion) == 2);
static_assert(offsetof(mounted_boss_type_record, fight_hp) == 10);
static_assert(offsetof(mounted_boss_type_record, companion) == 16);

// The states as each variant sees them (variants 1 and 2).
enum : s16 {
    mounted_boss_entrance = 0,
    mounted_boss_fight = 1,
    mounted_boss_attack_runs = 2,
    mounted_boss_death = 3,
};

// Class bits of the shared flags word.
constexpr u32 mounted_boss_guarded = actor_no_part_damage;
constexpr u32 mounted_boss_flinching = actor_hit_reaction;

struct mounted_boss_block {
    mounted_boss_type_record data;
    actor rider;                // a record in the block, never a task
    actor_ref companion;        // the giant
    s32 angry;
    s32 rider_animates;
    s32 glide_frames;
    s32 face_mode;              // 0 none, 1 speaking, 2 shouting
    s32 mouth_count;
    f32 path_time;
    f32 glide_step;
    f32 hold_count;
    s32 segment;
    s32 level;                  // 0..15
    s32 hits_taken;
    s32 companion_reports;
    s32 recoil_due;
    f32 companion_distance;
    s32 rider_mood;
    s32 rider_mood_in_force;
    f32 dest[3];                // during the death, the saved camera eye
    f32 saved_target[3];
    s32 frame_count;            // the death camera's and the entrance's frame counter
    s32 attack_index;
    f32 attack_fraction;
    u8 first_run;
    u8 counted;                 // mounted_boss_left_* bits
    u8 camera_held;             // this boss set g_camera_override
};

enum : u8 {
    mounted_boss_left_count = 0x1,
    mounted_boss_left_count_b = 0x2,
    mounted_boss_in_count = 0x4,
};

struct mounted_boss_segment_row {
    f32 end_time;
    f32 rest_time;
};

extern const actor_state_fn mounted_boss_state_table[mounted_boss_state_count];
extern const s16 mounted_boss_rider_motions[5];
extern const mounted_boss_segment_row mounted_boss_segments[mounted_boss_segment_rows];
extern const s8 mounted_boss_segment_choice[2][10];
extern const f32 mounted_boss_fight_speed[2][16];
extern const f32 mounted_boss_attack_speed[16];
extern const f32 mounted_boss_landing_heights[9];

mounted_boss_block* mounted_boss_block_of(const actor* a);
// The state table entry of a state for the boss's variant; -1 when it lies outside the table.
s32 mounted_boss_table_entry(s32 variant, s32 state);

void mounted_boss_init(task_header* task);
void mounted_boss_update_intro(task_header* task);
void mounted_boss_update_a(task_header* task);
void mounted_boss_update_b(task_header* task);
void mounted_boss_update_scenery(task_header* task);
void mounted_boss_state_intro(actor* a);
void mounted_boss_state_intro_exit(actor* a);
void mounted_boss_state_entrance_a(actor* a);
void mounted_boss_state_entrance_b(actor* a);
void mounted_boss_state_death(actor* a);
void mounted_boss_state_fight(actor* a);
void mounted_boss_state_attack_runs(actor* a);
void mounted_boss_draw(actor* a);
void mounted_boss_part_draw_hook(const bone_tree_node* node);
void mounted_boss_follow_path(actor* a, u32 path, f32 time);
void mounted_boss_dust_spawn(actor* a);
u32 mounted_boss_end_reached(const actor* a);
void mounted_boss_end(actor* a);               // counts left once, camera given back, block freed, ended
void mounted_boss_uncount(actor* a);
void mounted_boss_release_camera(actor* a);     // gives back g_camera_override when this boss holds it
actor* mounted_boss_companion(const actor* a);  // the giant, or null once it has gone

// The fight.
s32 mounted_boss_apply_hits(actor* a);          // -1 none, 0 or 1 one player, 2 both
void mounted_boss_adjust_level(actor* a);
u32 mounted_boss_fight_hits(actor* a);          // 1 when the frame ended with a change of phase
u32 mounted_boss_attack_hits(actor* a);         // 1 when the frame ended with the defeat
void mounted_boss_pick_segment(actor* a);
void mounted_boss_pick_retreat_segment(actor* a);
void mounted_boss_pick_recoil_segment(actor* a);
void mounted_boss_glide_to_rest(actor* a);
void mounted_boss_segment_point(actor* a, s32 path, f32 time);
void mounted_boss_attack_point(actor* a, s32 path, f32 time);
void mounted_boss_place_from_companion(actor* a);
s32 mounted_boss_level_now();                   // stage_level_current held to 0..15
