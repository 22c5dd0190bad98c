// The pouncing critter (object type 0x11, a compact actor with word class 0x14): a small
// crawling creature that first follows a command list from its type data (waits for moments
// of the stage timeline, turns and strides), then decides by itself: it crawls toward the
// camera, looks, calls with its head pulsing, and when near enough pounces onto the camera,
// clings there for one pulse, costs the attacked player a life and drops away. Its word kills
// it at once.
//
// In files: pouncing_critter.cpp (constructor, update, hits, decisions, pulse, push apart),
// pouncing_critter_states.cpp (the states and their table).
#pragma once

#include <cstddef>

#include "actor_class.h"
#include "wq_types.h"

struct actor;
struct task_header;

constexpr u32 critter_object_type = 0x11;
constexpr u32 critter_type_head = 10;        // bytes before the command list
constexpr s32 critter_state_count = 10;
constexpr s32 critter_pulse_period = 59;     // frames of one pulse: 0..29 and back
constexpr f32 critter_pounce_distance = 50.0f;
constexpr f32 critter_look_distance = 53.0f;
constexpr f32 critter_near_distance = 76.0f;

// The type data's head as it lies in the event table file; the command list follows it.
struct critter_type_record {
    s16 model_type;
    s16 first_motion;
    s16 wait_path;
    s16 wait_frame;
    s16 edge_angle;        // angle16; 0: from the view
};
static_assert(sizeof(critter_type_record) == critter_type_head);
static_assert(offsetof(critter_type_record, edge_angle) == 8);

enum : s16 {
    critter_command_wait = 0,    // + path, frame, motion
    critter_command_turn = 3,    // + yaw
    critter_command_end = -1,
};

enum : u8 {
    critter_wait = 0,
    critter_crawl = 1,           // 1..3
    critter_crawl_near = 2,
    critter_crawl_turned = 3,
    critter_look = 4,
    critter_look_at_eye = 5,
    critter_pounce = 6,
    critter_call = 7,
    critter_die = 8,
    critter_idle = 9,
};

// critter_flags.
enum : u32 {
    critter_decision_due = 0x1,
    critter_pulsing = 0x2,
    critter_pulse_last = 0x4,
    critter_clinging = 0x8,
};

enum : s32 {
    critter_motion_pounce = 354,
    critter_motion_die = 355,
    critter_motion_stride = 356,
    critter_motion_rest = 357,
    critter_motion_turn_left = 358,    // +0x2000
    critter_motion_turn_right = 359,   // -0x2000
    critter_motion_look = 360,
};
constexpr u32 critter_head_first_model = 3025;   // + pulse value

struct critter_block {
    u32 critter_flags;
    u8 critter_state;
    u8 critter_step;
    s16 pulse_value;         // 0..29
    s16 pulse_count;
    u32 command_offset;      // of the next command entry from the start of the type data
    u8 list_over;
    s16 edge_angle;
    f32 eye_distance;
    s32 turn;                // angle16; wait: the path id; call and die: a countdown
    s32 wait_frame;
    s32 wait_motion;
    f32 leap_target[3];
    u8 counted;              // critter_left_* bits: the counts already left
};

enum : u8 {
    critter_left_count = 0x1,
    critter_left_count_b = 0x2,
};

extern const actor_state_fn critter_state_table[critter_state_count];
extern f32 critter_head_pos[3];   // body part 1 in world space, at the start of each update

critter_block* critter_block_of(const actor* a);

void critter_init(task_header* task);
void critter_update(task_header* task);
void critter_block_init(actor* a);
void critter_decide(actor* a);
void critter_check_hit(actor* a);
void critter_move(actor* a);
void critter_draw(actor* a);
void critter_push_apart(actor* a);
// One frame of the pulse: the value 0..29..0 over critter_pulse_period frames, the last-frame flag.
void critter_pulse_step(critter_block& b);
// Leaves g_enemy_count or g_enemy_count_b once (bits of critter_left_*).
void critter_uncount(actor* a, u8 which);
// Empties its word-target entry and lets go of the players' locks on it, then ends it.
void critter_remove(actor* a);

// The angle of the eye in the critter's own frame (angle16, signed).
s32 critter_eye_angle(const actor* a);

void critter_state_wait(actor* a);
void critter_state_crawl(actor* a);
void critter_state_look(actor* a);
void critter_state_pounce(actor* a);
void critter_state_croak(actor* a);
void critter_state_die(actor* a);
void critter_state_idle(actor* a);
