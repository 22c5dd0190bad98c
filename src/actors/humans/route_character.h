// The route-driven character (object type 0x10): a scripted character that acts out a route
// script while its companions (common zombies spawned with it) follow it and may kill it.
// Players must not shoot it: a shot that strikes it costs the shooter a life.
//
// It is a compact actor: its type data lies behind its spawn record (spawn_data) and its route
// control block (route_control.h) lives in class_block from the constructor until it ends.
// Every way it ends (its end countdown, the off-screen rule, a bad spawn after it was counted)
// goes through one removal that takes it out of g_route_zombie_count once and gives the block
// back; a stage teardown frees the heap and stage_reset_play_state zeroes the count.
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "actor_services.h"
#include "wq_types.h"

struct actor;
struct bone_tree_node;
struct route_control;
struct task_header;

constexpr s32 route_char_first_motion = 701;
constexpr s32 route_char_model_first = 32;   // the model types a route character may have
constexpr s32 route_char_model_last = 56;
constexpr u32 route_char_level_count = 16;
constexpr u32 route_face_set_count = 6;     // set 6 (or any other value): no face animation
constexpr u32 route_face_set_none = 6;
constexpr s32 route_char_marker_frames = 60;

// Companion hit points by difficulty level, in percent of the spawn value.
extern const u8 route_companion_hp_percent[route_char_level_count];

// Game mode 3 (the mini games that play route characters): the mode's two selector bytes of
// stage play and its result byte. Selector a not 0 keeps the companions' spawn hit points;
// selector b picks their level (0: one hit point each); a shot character sets the result to 2.
extern u8 g_mode3_selector_a;
extern u8 g_mode3_selector_b;
extern u8 g_mode3_result;

void route_char_init(task_header* task);             // constructor through the object type table
void route_char_update(task_header* task);           // standing
void route_char_update_carried(task_header* task);   // riding on its carrier

// Model hooks: the per-part draw (head look and face) and the second hook (height, push-out).
void route_char_draw_part(const bone_tree_node* node);
void route_char_draw_hook();

// Routines of the class; each works on the character and its block.
void route_char_word_bits(actor* a);
void route_char_prune_companions(actor* a, route_control& c);
void route_char_move_target(actor* a, route_control& c);
// The yaw step toward a point (atan2 of its direction in the character's frame), limited to
// max_step, added to the yaw; returns the step.
s32 route_char_turn_toward(actor* a, const f32 point[3], s32 max_step);
void route_char_draw_items(actor* a, route_control& c);
void route_char_death_cry(actor* a, const route_control& c);
void route_char_hit_marker(const f32 world[3]);
// Route commands 0 and 1: the motion starts from the start frame with the root carried over
// as the segment flags say (command_flags 0x100000: the root's x and z from the new motion).
void route_char_motion_change(actor* a, s32 motion, u32 command_flags, s32 start_frame);
// One step of a head angle toward its target: an eighth of the way round the shorter side, at
// least one unit, so that it reaches the target exactly.
s32 route_angle_step(s32 angle, s32 target);

// The class tables, exposed for their callers and tests.
s16 route_char_hit_kind(s32 model_type);              // row of the carried items' offsets, 0..5
u32 route_char_death_cue(s32 model_type, u32 voice_set);
s32 route_face_offset(u32 set, s32 frame);           // model-id offset of the head; 0 for no set
u32 route_face_length(u32 set);                       // entries of a set; 0 for no set
s16 route_companion_hp(s16 spawn_hp);                 // by level and game mode; at least 1
f32 route_char_marker_size(f32 view_z);
