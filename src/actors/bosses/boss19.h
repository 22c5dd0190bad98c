// The giant walker (object type 0x19, a compact actor): the boss that follows the players along
// one of two long camera paths. It has no word of its own: a chain of four word blocks slides
// onto the screen and the players hurt it by finishing their words. Its fight is staged in
// rows (a destination and a target zone each) and camera moves; while it lives it drives the
// camera itself (the chase). It leaves by itself when the camera reaches the point named in its
// type data. Its work fields are a control block from the task heap (`class_block`).
//
// The class in files: boss19_life.cpp (constructor, update, hits, footsteps, zone, leaving),
// boss19_states.cpp (the 24 states), boss19_chain.cpp (word blocks and hit marks),
// boss19_stage.cpp (rows, camera moves, phase steps and the chase), boss19_tables.cpp.
#pragma once

#include <cstddef>

#include "actor_class.h"
#include "actor_ref.h"
#include "task_tree.h"
#include "wq_types.h"

struct actor;
struct task_header;

constexpr u32 boss19_object_type = 0x19;
constexpr u32 boss19_type_data = 68;      // bytes of type data the class reads
constexpr s32 boss19_state_count = 24;
constexpr s32 boss19_row_count = 18;
constexpr s32 boss19_move_count = 22;
constexpr u32 boss19_block_count = 4;
constexpr u32 boss19_no_part = 0xffffffffu;

// The type data as it lies in the event table file.
struct boss19_type_record {
    u8 model_type;
    u8 start_state;         // 0..23
    u8 pad[2];
    u32 part_values[15];    // parts 1..15; boss19_no_part leaves the part alone
    s16 leave_path;         // the camera path and frame at which the boss escapes
    s16 leave_frame;
};
static_assert(sizeof(boss19_type_record) == boss19_type_data);
static_assert(offsetof(boss19_type_record, start_state) == 1);
static_assert(offsetof(boss19_type_record, part_values) == 4);
static_assert(offsetof(boss19_type_record, leave_path) == 64);
static_assert(offsetof(boss19_type_record, leave_frame) == 66);

// ctl_flags.
enum : u32 {
    boss19_carried = 0x1,
    boss19_part5_animates = 0x4,
    boss19_row_done = 0x8,
    boss19_footsteps_on = 0x10,
    boss19_zone_check_on = 0x20,
    boss19_move_pending = 0x80,
    boss19_foot_a_raised = 0x100,
    boss19_foot_b_raised = 0x200,
    boss19_walk_sound = 0x400,
};

// Actor flags with the class's own meanings.
enum : u32 {
    boss19_flag_guarded = 0x100,
    boss19_flag_no_reaction = 0x2000,
    boss19_flag_frozen = 0x4000,
    boss19_flag_finished = 0x4000000,
    boss19_flag_charging = 0x10000000,
};

struct boss19_point {
    f32 x, y, z;
};

// The control block.
struct boss19_control {
    u32 ctl_flags;
    u8 ctl_state;
    u8 ctl_step;
    u8 prev_state;
    u8 prev_step;
    u8 row;                 // 0..17; 255 before the entrance loads one
    u8 approach;
    u8 decor_hidden;
    actor_ref carrier;      // checked: a carrier that has ended no longer carries
    f32 move_frame;
    f32 move_end;
    f32 move_step;          // 0 when no move runs
    s16 move_path;
    s16 move_request;       // -1 none
    f32 guard_hp;
    boss19_point row_points[6];
    f32 view_height;
    s32 ctl_count;
    s32 ambush_focus_frame;
    f32 target_x, target_z;
    s32 word_timer;         // -1 none
    s16 leave_path;
    s16 leave_frame;
    u8 out_of_count;        // the enemy counts already left, each once
};

// A camera move: frames first..last of a camera path at a rate.
struct boss19_camera_move {
    s16 first;
    s16 last;
    f32 rate;
    s16 path;
};

// The running boss: set by the constructor and the update; null once it has ended.
extern boss19_control* g_boss19;
extern actor* g_boss19_actor;
extern actor_ref g_boss19_blocks[boss19_block_count];

boss19_control* boss19_control_of(actor* a);

// Tables.
extern const actor_state_fn boss19_state_table[boss19_state_count];
extern const f32 boss19_row_thresholds[boss19_row_count];
extern const s16 boss19_part2_models[9];
extern const f32 boss19_rows[boss19_row_count][12];
extern const boss19_camera_move boss19_camera_moves[boss19_move_count];
extern const f32 boss19_word_time_factors[16];

// Record, update, hits.
void boss19_init(task_header* task);
void boss19_update(task_header* task);
void boss19_end(actor* a);                   // the leave point: clears the globals, blocks and camera
void boss19_apply_hits(actor* a);
void boss19_uncount(actor* a);              // leaves g_enemy_count once (the death countdown)
void boss19_footsteps();
void boss19_draw(actor* a);
void boss19_walk_sound_on();
void boss19_walk_sound_off();
void boss19_walk_sound_schedule();
void boss19_request_camera_move(s32 index);
void boss19_load_row();
void boss19_set_chase();
s32 boss19_pause_extra();
u32 boss19_blocks_empty();
u32 boss19_side_of_line(f32 point[3], const f32 a[3], const f32 b[3], f32 margin, u32 push);
void boss19_zone_check(actor* a);
s16 boss19_part2_model(f32 gauge);           // the head's model for a gauge below 1.0
f32 boss19_threshold_hp(const actor* a, s32 row);
u32 boss19_at_last_frame(const actor* a);
u32 boss19_player_test();
actor* boss19_carrier(const boss19_control* c);   // null when not carried or the carrier has ended

// The word chain and the hit marks.
void boss19_spawn_blocks();
void boss19_word_source();
void boss19_block_spawn(u32 slot);
void boss19_block_update(task_header* task);
s32 boss19_word_time();
// A hit mark: a small task under the boss, drawn at the spot of the part a shot struck.
struct boss19_mark {
    task_header task;
    f32 pos[3];             // in the part's frame
    s32 angle_x, angle_y;   // the shot's direction in that frame
    s32 part;
    s32 life;               // frames left; it shrinks over the last 60
    actor_ref owner;
};
void boss19_mark_spawn(s32 part, s32 player, actor* owner);
void boss19_mark_update(task_header* task);

// Rows, camera moves and the chase.
void boss19_phase_advance(actor* a);
void boss19_camera_update();
u32 boss19_chase();

// States.
void boss19_state_enter_a(actor* a);     // 0, 2
void boss19_state_enter_b(actor* a);     // 1, 3
void boss19_state_chase(actor* a);       // 4
void boss19_state_walk(actor* a);        // 5
void boss19_state_pause(actor* a);       // 6
void boss19_state_resume(actor* a);      // 7
void boss19_state_rise(actor* a);        // 8
void boss19_state_goto(actor* a);        // 9
void boss19_state_turn(actor* a);        // 10
void boss19_state_withdraw(actor* a);    // 11
void boss19_state_approach(actor* a);    // 12
void boss19_state_roar_end(actor* a);    // 13
void boss19_state_roar_wait(actor* a);   // 14
void boss19_state_attack_a(actor* a);    // 15
void boss19_state_attack_b(actor* a);    // 16
void boss19_state_attack_c(actor* a);    // 17
void boss19_state_restart(actor* a);     // 18
void boss19_state_ambush(actor* a);      // 19
void boss19_state_reel(actor* a);        // 20
void boss19_state_knockdown(actor* a);   // 21
void boss19_state_die(actor* a);         // 22
void boss19_state_test(actor* a);        // 23
void boss19_end_action(actor* a);
// The yaw a strike adds per turning frame: strike 0..2 (states 15..17), typists, victim.
s32 boss19_strike_turn(u32 which, s32 typists, s32 victim);
void boss19_set_state(s32 state);        // the running boss's state, step 0

// Pose hand-overs (boss19_pose.cpp).
s32 boss19_root_heading(const s32 angles[3]);   // the yaw of the root's facing under z, y, x angles
// The turn the current motion gave the body (the root's facing now against the motion's first
// frame) moves into angle_y, and the root is turned back by it: nothing on the screen moves.
s32 boss19_take_turn(actor* a);
// Sets the motion at frame 0 and poses the bones in it, moving the boss so that the joint of
// `part` keeps its world position; a motion that cannot be had changes only the motion.
void boss19_set_anchored(actor* a, s32 motion, s32 part);
