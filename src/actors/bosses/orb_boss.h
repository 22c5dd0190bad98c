// The orb boss (object type 0x2d, a full actor of kind 76): a large flying body ringed by eight
// orbs that carry the words, with three attack patterns, a summon phase, a final phase of route
// runs with bonus letters, and a scripted defeat. Variant 0 is a piece of scenery in the boss's
// pose. The boss's and each orb's work fields live in class blocks from the task heap
// (`class_block`), freed when they end.
//
// The class in files: orb_boss_body.cpp (record, constructor, appearance states 0-2, the fight
// tail, body hits, aggression, drawing and small effects), orb_boss_orbs.cpp (the orbs).
#pragma once

#include <cstddef>

#include "actor_class.h"
#include "actor_ref.h"
#include "wq_types.h"

struct actor;
struct task_header;
struct bone_tree_node;
struct actor_part;

constexpr u32 orb_boss_object_type = 0x2d;
constexpr s16 orb_boss_model_type = 76;
constexpr f32 orb_boss_radius = 31.0f;
constexpr u32 orb_boss_type_data = 16;   // bytes of type data the class reads
constexpr u32 orb_boss_orb_count = 8;
constexpr s32 orb_boss_state_count = 7;
constexpr s32 orb_boss_aggression_max = 15;

// Body parts with a role.
constexpr s32 orb_boss_part_core = 1;
constexpr s32 orb_boss_part_zone_a = 3;
constexpr s32 orb_boss_part_zone_b = 4;
constexpr s32 orb_boss_part_mouth = 5;

// The type data as it lies in the event table file (the spawn record's bytes from +36).
struct orb_boss_type_record {
    u8 pad0;
    s8 variant;             // 0 scenery, 1 boss
    s16 first_motion;
    s16 first_clock;
    s16 scenery_end_path;   // variant 0: the camera path and frame from which it is gone
    s16 scenery_end_frame;
    s16 fight_hp;           // hit points given at the end of state 2
    s16 threshold_summon;   // hit points that end state 3
    s16 threshold_final;    // hit points that end state 4
};
static_assert(sizeof(orb_boss_type_record) == orb_boss_type_data);
static_assert(offsetof(orb_boss_type_record, variant) == 1);
static_assert(offsetof(orb_boss_type_record, first_motion) == 2);
static_assert(offsetof(orb_boss_type_record, scenery_end_path) == 6);
static_assert(offsetof(orb_boss_type_record, fight_hp) == 10);
static_assert(offsetof(orb_boss_type_record, threshold_final) == 14);

// orb_signal: what the body tells its orbs.
enum : s32 {
    orb_signal_none = 0,
    orb_signal_return = 1,
    orb_signal_prepare = 2,
    orb_signal_launch = 3,
    orb_signal_end = 4,
};

// The boss's class block.
struct orb_boss_block {
    orb_boss_type_record data;
    s32 pattern;            // state 3: attack pattern 1..3; state 4: minion kind; state 6: 1 stops the clock
    s32 aggression;         // 0..15
    s32 hit_count;
    s32 hold;               // 1 while the model clock stands still
    s32 timer;
    s32 count;
    s32 glow;               // charge glow frame 0..59
    f32 route_time;
    f32 tint[3];
    s32 waypoint;
    s32 prev_waypoint;
    s32 warn;
    s32 alarm;
    s32 glow_mode;          // 0 off, 1 growing, 2 shrinking
    s32 core_spin;
    s32 sub;
    s32 orb_signal;
    f32 alpha;              // of the body shells
    f32 goal[3];
    u8 intro_flash_made;    // the intro flash is made once
};

// The shared orb records.
struct orb_boss_orb_record {
    s8 index;
    u8 active;              // takes part in the current attack
    u8 order;               // pattern 1: launch order; pattern 2: ready
    u8 live;                // still standing in the attack; a hit clears it
    f32 position[3];
    f32 depth;              // camera-space z when the attack began
};
static_assert(sizeof(orb_boss_orb_record) == 20);

extern orb_boss_orb_record g_orb_boss_orbs[orb_boss_orb_count];
extern orb_boss_orb_record g_orb_boss_orbs_sorted[orb_boss_orb_count];
extern u8 g_orb_boss_minion_alive;

// Tables.
extern const f32 orb_boss_waypoints[5][3];
extern const s16 orb_boss_damage_per_hit[3];   // by g_player_count

orb_boss_block* orb_boss_block_of(const actor* a);   // null for an actor without a block

// Record, update, hits.
void orb_boss_init(task_header* task);              // constructor of type 0x2d
void orb_boss_update(task_header* task);
void orb_boss_scenery_update(task_header* task);
void orb_boss_end(actor* a);                        // frees the block and ends the actor
void orb_boss_draw(actor* a);                       // tint fade and the model
void orb_boss_draw_part(const bone_tree_node* node);
void orb_boss_aggression_add(actor* boss, s32 delta);
u32 orb_boss_take_hits(actor* a);                   // 1 when the body was hit this frame
void orb_boss_face_point(const f32 a[3], const f32 b[3], s32* out_yaw, s32* out_pitch);
void orb_boss_fight_tail(actor* a);                 // states 3 and 4
u32 orb_boss_waypoint_move(actor* a, orb_boss_block& b);    // 1 on arrival: the next waypoint is taken
u32 orb_boss_move_toward_goal(actor* a, orb_boss_block& b, s32 frames);   // 1 on arrival
void orb_boss_spawn_hit_spark(actor* boss);
void orb_boss_intro_flash_run(task_header* task);
void orb_boss_spark_run(task_header* task);

// States.
extern const actor_state_fn orb_boss_state_table[orb_boss_state_count];
void orb_boss_state_intro(actor* a);     // 0
void orb_boss_state_descend(actor* a);   // 1
void orb_boss_state_awaken(actor* a);    // 2
void boss2d_state_attack(actor* a);      // 3
void boss2d_state_summon(actor* a);      // 4
void orb_boss_state_final(actor* a);     // 5
void orb_boss_state_defeat(actor* a);    // 6

// Orbs.
void orb_boss_orb_init(task_header* task);
void orb_boss_orb_update(task_header* task);
void orb_boss_orbs_sort();
u32 orb_boss_orbs_all_idle();

// An orb's class block.
struct orb_boss_orb_block {
    s32 timer;
    s32 fly_frames;
    s32 interval;           // pattern 1: frames between two launches
    s32 shape;              // 0 orb, 1 hidden, 2 linked orb
    f32 scale;
    s32 phase;              // ring phase, +1 a frame in most states
    s32 trail_end;          // 1 ends the trail task
    f32 goal[3];
    actor_ref boss;         // checked each frame: an orb whose boss has gone ends
};

constexpr s32 orb_boss_orb_state_count = 9;
constexpr s32 orb_boss_invulnerable_frames = 180;
extern const actor_state_fn orb_boss_orb_state_table[orb_boss_orb_state_count];
extern const s16 orb_boss_launch_interval[16];
extern const s16 orb_boss_dart_frames[16];
extern const s16 orb_boss_link_frames[16];
orb_boss_orb_block* orb_boss_orb_block_of(const actor* orb);
s32 orb_boss_orb_ring_point(actor* orb, f32 d);   // writes the orb's goal, returns the ring tilt
// The strike on the players: player 0, 1 or both by g_active_player (0, 1, 2).
void orb_boss_strike_players(s32 value);
void orb_boss_world_point(const actor_part& part, const f32 local[3], f32 out[3]);
void orb_boss_orb_state_wait(actor* orb);        // 0
void orb_boss_orb_state_emerge(actor* orb);      // 1
void orb_boss_orb_state_orbit(actor* orb);       // 2
void orb_boss_orb_state_dart(actor* orb);        // 3
void orb_boss_orb_state_link(actor* orb);        // 4
void orb_boss_orb_state_swallowed(actor* orb);   // 5
void orb_boss_orb_state_ride(actor* orb);        // 6
void orb_boss_orb_state_final(actor* orb);       // 7
void orb_boss_orb_state_die(actor* orb);         // 8

// Attack patterns and summons.
extern const u8 orb_boss_next_pattern[10];
extern const u8 orb_boss_minion_rows[4][10];
extern const s16 orb_boss_lunge_frames[16];
extern const s16 orb_boss_minion_words[5];
extern const f32 orb_boss_minion_offsets[5][3];
s32 orb_boss_choose_pattern();            // 1..3
s32 orb_boss_choose_minion(s32 last);     // the row of the last kind 0..3
// The minions' constructors (kinds 3 and 4 share one).
void orb_boss_minion0_init(task_header* task);
void orb_boss_minion1_init(task_header* task);
void orb_boss_minion2_init(task_header* task);
void orb_boss_minion3_init(task_header* task);

// Final phase, bonus letters and defeat.
struct orb_boss_route_row {
    f32 step;               // route time per frame
    s16 end_time;
    s16 strike_time;
    s16 check_time;
    s16 by_players[3];      // recoil frames (0 players), hits needed with 1 and 2 players
};
extern const orb_boss_route_row orb_boss_routes[8];
constexpr u32 orb_boss_letter_count = 3;
constexpr s16 orb_boss_defeat_points = 1500;

// A letter's class block: the boss it was made for, kept as a checked handle.
struct orb_boss_letter_block {
    actor_ref boss;
    f32 bounce_speed;
};
extern actor_ref g_orb_boss_letters[orb_boss_letter_count];
extern struct word_target* g_orb_boss_letter_banner;
extern u8 g_orb_boss_letter_banner_done;

void orb_boss_route_point(actor* boss, s32 path, f32 t);   // writes the boss's goal
void orb_boss_letters_request(actor* boss);
void orb_boss_letters_clear();
void orb_boss_letters_reset();
void orb_boss_letter_update(task_header* task);
void orb_boss_blast_run(task_header* task);
s16 orb_boss_hits_needed(s32 route);   // of g_player_count

// Minions: one at each waypoint of the summon phase.
struct orb_boss_minion_block {
    actor_ref boss;         // checked each frame: a minion whose boss has gone ends
    s32 kind;               // 0..4
    s32 motion_on;          // 1: the model clock advances
    s32 revealed;           // 0: shown as a portal
    s32 timer;
    s32 count;
    f32 path_time;
    f32 path_start;
    s32 path_choice;        // kind 0: path 436 or 437
    actor* rider;           // kind 0: a task-heap block in the actor layout, cleared and freed with the minion
    f32 goal[3];
};

struct orb_boss_minion_kind {
    s16 model_type;
    s32 motion;
    s32 clock;
    f32 radius;
    s32 portal_bone;
    s32 hit_part;           // -1: hits on the body
    u32 hit_cue;
    s32 strike_value;
};
extern const orb_boss_minion_kind orb_boss_minion_kinds[5];
extern const f32 orb_boss_minion0_speed[16];
extern const f32 orb_boss_minion1_jump[16];
extern const s16 orb_boss_minion2_slowness[16];
extern const s16 orb_boss_minion3_slowness[16];
extern const s8 orb_boss_minion_orb_of_bone[16];   // -1 none

orb_boss_minion_block* orb_boss_minion_block_of(const actor* m);
void orb_boss_minion0_update(task_header* task);
void orb_boss_minion1_update(task_header* task);
void orb_boss_minion2_update(task_header* task);
void orb_boss_minion3_update(task_header* task);
void orb_boss_minion_draw_part(const bone_tree_node* node);
u32 orb_boss_minion_take_hits(actor* m);   // kinds 1-4: 1 when a player's hit counted
void orb_boss_minion_end(actor* m);
