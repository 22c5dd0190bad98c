// The hopper group (object type 0x42): the spawned actor only places four or five small
// hopping creatures (or one falling hopper in variant 1) and ends. The hoppers drop in one after
// another, hop forward and wait; one at a time, the attacker, can be focused and leaps at a
// player, strikes and bounces away. Each carries a word and dies at the first hit. A hopper is
// an actor record whose class fields live in a class block from the task heap.
#pragma once

#include "actor_class.h"
#include "actor_ref.h"
#include "wq_types.h"

struct actor;
struct task_header;

constexpr u32 hopper_object_type = 0x42;
constexpr u32 hopper_group_max = 16;
constexpr s32 hopper_leap_frames = 60;

// mode.
enum : u8 {
    hopper_waiting = 0,
    hopper_falling = 1,
    hopper_landed = 2,
    hopper_hopping_in = 3,
    hopper_idle = 4,
    hopper_leaping = 5,
    hopper_bouncing = 6,
    hopper_dead = 7,
};

// Class bits of the shared flags word.
enum : u32 {
    hopper_split = 0x1000000,        // died in the air: two halves
    hopper_died_leaping = 0x10000000,
};

struct hopper_block {
    u8 mode;
    s8 hop_index;
    s8 group_size;
    f32 hop_vel[3];
    f32 home[3];
    f32 last_pos[3];
    f32 squash[3];
    f32 squash_base[3];
    s32 leap_yaw_offset;
    s32 circle_angle;
    s16 anim_frame;
    s32 mode_timer;
    s32 wobble_phase;
    f32 half_height[2];
    f32 half_speed;
    f32 leap_dist;
    f32 ground_y;
    s16 half_frame[2];
    u8 half_landed[2];
};

// The group's members by index: the standing ones, checked handles (empty once gone).
extern actor_ref g_hoppers[hopper_group_max];
extern s32 g_hopper_count;      // hoppers still standing
extern s32 g_hopper_attacker;   // index of the one allowed to attack

// Tables by hop_index.
extern const s16 hopper_drop_delay[hopper_group_max];
extern const s16 hopper_place_first[8][2];
extern const s16 hopper_place_other[hopper_group_max][2];
extern const u16 hopper_yaw_offset[hopper_group_max];
// Per-frame animation data of the class.
struct hopper_anim_tables {
    s16 forward[hopper_leap_frames];          // hop-in forward curve, hundredths of a unit
    s16 hop_squash[59][3];                    // ten-thousandths
    s16 leap[hopper_leap_frames][2];          // height, distance percent in hundredths (from frame 32)
    s16 leap_squash[hopper_leap_frames][3];
};
const hopper_anim_tables& hopper_anims();

hopper_block* hopper_block_of(const actor* h);
void hopper_group_init(task_header* task);   // constructor of type 0x42
void hopper_update(task_header* task);
void hopper_dead_update(task_header* task);
void hopper_drop_update(task_header* task);
void hopper_choose_victim(actor* h);
void hopper_draw_model(u32 model_id);
void hopper_draw_shadow(u32 model_id);
void hopper_remove(actor* h);
// The next standing hopper after index `after`, searching at most group_size entries (several
// groups may share the table); -1 when none stands.
s32 hopper_next_standing(s32 after, s32 group_size);
