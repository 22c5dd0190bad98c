// The pack creatures (object types 0x40 and 0x47): small node-tree creatures (bone tree 29) that
// enter along curved paths from their spawn point, roam a grid of cells around it and leap at
// the players one at a time; the right to attack passes from member to member. Type 0x47 is a
// single runner that dashes past the camera. Each member's work lives in a block from the task
// heap (`class_block`), freed when the member ends.
//
// The class in files: pack_create.cpp (the spawn, the pack size, the member's start),
// pack_member.cpp (the member's update, shot, states, attack and dying), pack_single.cpp (the
// runner), pack_tables.cpp (paths and layout tables).
#pragma once

#include "actor_ref.h"
#include "node_animator.h"
#include "wq_types.h"

struct actor;
struct task_header;

constexpr u32 pack_object_type = 0x40;
constexpr u32 pack_single_object_type = 0x47;
constexpr u32 pack_member_max = 10;
constexpr u32 pack_layout_count = 5;
constexpr u32 pack_path_points = 8;
constexpr s16 pack_bone_tree = 29;
constexpr s32 pack_motion_leap = 0x240;
constexpr s32 pack_motion_run = 0x241;
constexpr s32 pack_motion_death = 0x242;

// Flags with the class's meanings.
enum : u32 {
    pack_flag_leaping = 0x10000000,
    pack_flag_attacked = 0x8000000,   // has attacked, or walks on the ledge (layout 2)
    pack_flag_mirror = 0x1000000,
};

// A member's work block.
struct pack_member_work {
    s8 member_index;
    s32 start_delay;
    f32 leap_t;
    f32 leap_dt;
    s32 dead_look;
    s32 avoid_count;
    s32 yield_step;
    f32 prev_pos[3];
    f32 origin_x, origin_z;
    f32 leap_start[3];
    s32 spin;
    u8 cell_x, cell_z;
    f32 target_x, target_z;
    f32 leap_offset_x, leap_offset_z;
    s32 heading;
    s32 turn_step;
    f32 turn_count, turn_frames;
    f32 speed;
    s32 path_step;
    f32 path_t;
    f32 path_dt;
    s32 layout;
    s32 member_count;
    u8 out_of_count;          // the enemy counts already left, each once
    model_node_anim animator;
    model_node_record nodes[model_node_capacity];
};

// The pack: one at a time; a new type 0x40 spawn resets it.
extern actor_ref g_pack_members[pack_member_max];
extern s32 g_pack_live_count;
extern u32 g_pack_attacker;
extern u32 g_pack_attack_frame;
extern u8 g_pack_started;

// Tables.
extern const s8 pack_paths[pack_layout_count][pack_member_max][pack_path_points][2];
extern const f32 pack_path_speed[pack_layout_count];
extern const s8 pack_entry_guard[pack_layout_count][pack_member_max];
extern const s8 pack_area_origin[pack_layout_count][2];
extern const s8 pack_area_cell[pack_layout_count][2];

pack_member_work* pack_work_of(actor* a);

// The pack's size for variant 1 on this stage and area, before the free word-target slots cap it.
s32 pack_size(u32 stage, u32 area, s32 player_count);
// The layout (0..4) and dead look of variant 1 on this stage and area.
void pack_layout_for(u32 stage, u32 area, s32* layout, s32* dead_look);

void pack_init(task_header* task);            // object type 0x40
void pack_single_init(task_header* task);     // object type 0x47
void pack_member_start(task_header* task);
void pack_member_update(task_header* task);
void pack_member_dying(task_header* task);
u32 pack_member_try_attack(actor* m);         // 1 when the attack starts
void pack_single_start(task_header* task);
void pack_single_update(task_header* task);
void pack_single_dying(task_header* task);

// The right to attack passes from `from` to the next present member; a walk of at most
// member_count steps, so a table with nobody in it ends the walk (the right stays on the last
// index tried).
void pack_pass_attack(u32 from, s32 member_count);
void pack_roam_target(actor* m);              // a new roaming target in the member's cell

// The pack's first members by index (null when absent or ended): the pool surface follows them.
const actor* pack_member(u32 index);
