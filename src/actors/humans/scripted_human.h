// Scripted humans (object type 0x25): a person that acts out a scene by a small command script
// held in the event data (motions, holds, turns, a path on the stage timeline, talking and
// blinking, the head toward the camera, sounds, face and part models, and a few fixed
// behaviours). No word, no hits, no score, not an enemy; it ends at a point of the stage
// timeline, by an event flag, by a command, or when the player skips the scene.
//
// The script's addresses are event addresses resolved at use; every frame runs at most
// human_script_budget commands, so a jump loop without a waiting command costs one frame's
// budget, not the game. A command that cannot be read halts the script (the person stays until
// its end test).
//
// In files: scripted_human.cpp (constructor, interpreter, movement), scripted_human_draw.cpp
// (drawing, the part hook, the head, the replacement updates).
#pragma once

#include <cstddef>

#include "wq_types.h"

struct actor;
struct bone_tree_node;
struct task_header;

constexpr u32 human_script_object_type = 0x25;
constexpr u32 human_script_type_data = 16;
constexpr u32 human_script_budget = 64;       // commands a frame at most
constexpr u32 human_face_count = 10;          // characters of the face table
constexpr u32 human_path_offset_rows = 15;
constexpr u32 human_lip_frames = 13;

struct human_script_type_record {
    s8 character;
    u8 pad;
    s16 end_path;          // or the end event flag
    s16 end_frame;
    s16 prop;              // 0 none, 1..4
    u32 part_list;         // event address
    u32 script;            // event address
};
static_assert(sizeof(human_script_type_record) == human_script_type_data);
static_assert(offsetof(human_script_type_record, prop) == 6);
static_assert(offsetof(human_script_type_record, script) == 12);

// A command as it lies in the event data: 8 bytes, or 16 with two f32 (op 4 sub 4, ops 7 and 8).
struct human_script_command {
    s16 op;
    s16 sub;
    s16 a;
    s16 b;
};
static_assert(sizeof(human_script_command) == 8);
constexpr u32 human_script_header_bytes = 8;

struct human_script_block {
    human_script_type_record data;
    u32 spawn_flags;
    u32 command;           // event address of the current command
    u8 halted;             // the script stopped (op -1 or a command that could not be read)
    s8 character_id;       // for the character extras
    s32 command_frames;
    s32 frozen;
    s32 turn_frames;
    s32 facing_mode;       // 0 none, 1 timed turn, 2 face the camera
    s32 lip_count;
    s32 sink_frames;
    s32 turn_target;
    s32 turn_step;
    s32 path_mode;         // 0 none, 1 position and angles, 2 position
    s32 path_id;
    s32 path_offset_row;
    s32 head_tracking;
    s32 head_pitch;
    s32 head_yaw;
    s32 face_mode;         // 0 none, 1 blinking, 2 talking
    f32 dest[3];           // the position of the previous frame
};

struct human_path_offset_row {
    f32 x, y, z;
    s32 unused0;
    s32 yaw;
    s32 unused1;
};
extern const s16 human_face_table[human_face_count * 3];
extern const human_path_offset_row human_path_offsets[human_path_offset_rows];
extern const s8 human_lip_table[human_lip_frames];
extern const s8 human_lip_table_54[human_lip_frames];

human_script_block* human_script_block_of(const actor* a);

void human_script_init(task_header* task);
void human_script_run(task_header* task);
// Runs the commands of one frame (at most human_script_budget); 0 when the actor has ended
// (only returned outside a task walk).
u32 human_script_step(actor* a);
void human_script_move(actor* a);
void human_script_draw(actor* a);
void human_script_part_draw_hook(const bone_tree_node* node);
void human_script_head_turn(actor* a);
void human_script_head_reset(actor* a);
void human_script_end(actor* a);
u32 human_script_end_reached(const actor* a);
void human_script_update_sink(task_header* task);
void human_script_update_leap(task_header* task);
void human_script_update_drop(task_header* task);
void human_script_update_morph_a(task_header* task);
void human_script_update_until_800(task_header* task);
void human_script_update_morph_b(task_header* task);
void human_script_update_idle(task_header* task);

// Writes into the target model's vertices the blend a x (1 - t) + b x t of two models of the
// same layout; 1 when done, 0 (nothing written) unless all three are loaded with one size
// and one layout.
u32 model_morph(u32 target, u32 model_a, u32 model_b, f32 t);
// The same on model data in memory (what model_morph does once it has the three handles).
u32 model_morph_data(u8* target, const u8* a, const u8* b, u32 size, f32 t);
